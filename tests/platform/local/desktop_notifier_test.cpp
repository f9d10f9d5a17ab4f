// What the desktop notification tool is given: a fixed argument vector in which the title and
// text can only ever be text.
#include <gtest/gtest.h>

#include "platform/local/desktop_notifier.h"

namespace {

using Ostmere::Platform::DesktopNotifier;
using Ostmere::Platform::ScheduledNotification;

TEST(DesktopNotifier, TitleAndTextComeAfterTheEndOfOptions) {
    ScheduledNotification n;
    n.title = "--icon=/etc/passwd";
    n.text = "Come back!";
    const auto args = DesktopNotifier::Arguments(n);
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], "notify-send");
    EXPECT_EQ(args[2], "--");
    EXPECT_EQ(args[3], "--icon=/etc/passwd");
    EXPECT_EQ(args[4], "Come back!");
}

TEST(DesktopNotifier, TextsAreCleaned) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"We miss you!", "We miss you!"},
        {"<a href=\"x\">tap</a> & win", "&lt;a href=\"x\"&gt;tap&lt;/a&gt; &amp; win"},
        {"line\nbreak\ttab\x1b[31m", "line break tab [31m"},
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopNotifier::CleanText(c.in), c.out) << c.in;

    // A long text is cut, never inside a character.
    std::string longText;
    for (int i = 0; i < 200; ++i)
        longText += "\xc3\xa9";  // two bytes each
    const std::string cut = DesktopNotifier::CleanText(longText);
    EXPECT_LE(cut.size(), 241u);
    EXPECT_EQ(cut.size() % 2, 0u);
}

}  // namespace
