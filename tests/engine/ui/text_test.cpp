/*
 * Checks text handling in two stages: markup strings are parsed straight into spans and link ids,
 * then Text components on fixture boxes are laid out, measured and hit-tested at screen points.
 * The component tests change a field or the text engine between queries and expect the next query
 * to reflect it, with no rebuild call in between. Expected sizes rest on the fallback metrics,
 * half the font size per character and 1.2 times the font size per line, until the last test
 * installs its own.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using Engine::Color;
using Engine::RichSpan;
using Engine::Vec2;

struct RichCase {
    const char* source;
    std::vector<std::string> texts;  // the visible spans
    std::vector<int> links;          // link index of each span
    // Ids in order of appearance; a value in links indexes this list, and -1 marks a span outside
    // any link.
    std::vector<std::string> linkIds;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, SpansAndLinks) {
    const RichCase& c = GetParam();
    std::vector<RichSpan> spans;
    std::vector<std::string> ids;
    Engine::ParseRichText(c.source, false, spans, ids);
    std::vector<std::string> texts;
    std::vector<int> links;
    for (auto& s : spans) {
        texts.push_back(s.text);
        links.push_back(s.link);
    }
    // The source is printed on failure because the generated test name carries just an index.
    EXPECT_EQ(c.texts, texts) << c.source;
    EXPECT_EQ(c.links, links) << c.source;
    EXPECT_EQ(c.linkIds, ids) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTest,
    ::testing::Values(
        RichCase{"plain", {"plain"}, {-1}, {}},
        RichCase{"a <color=#ff0000>red</color> word", {"a ", "red", " word"}, {-1, -1, -1}, {}},
        RichCase{
            "I accept the <link=\"privacy\"><color=#3366ffcc>Privacy Policy</color></link> and "
            "<link=terms>Terms</link>",
            {"I accept the ", "Privacy Policy", " and ", "Terms"},
            {-1, 0, -1, 1},
            {"privacy", "terms"}},
        // Broken or unknown tags stay visible instead of eating the text.
        RichCase{"<color=red>x</color>", {"<color=red>x</color>"}, {-1}, {}},
        RichCase{"1 < 2 </b> <blink>", {"1 < 2 </b> <blink>"}, {-1}, {}},
        RichCase{"<b>bold</b><size=50>big</size>", {"bold", "big"}, {-1, -1}, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(RichText, ColourTagsSetTheSpanColour) {
    std::vector<RichSpan> spans;
    std::vector<std::string> ids;
    Engine::ParseRichText("<color=#00ff0080>go</color>", false, spans, ids);
    ASSERT_EQ(1u, spans.size());
    EXPECT_TRUE(spans[0].hasColor);
    // The eight-digit form ends in alpha: 0x80 is 128, hence 128 / 255.
    EXPECT_EQ(Color(0, 1, 0, 128 / 255.0f), spans[0].color);
}

using TextTest = UiTest::UiTest;

TEST_F(TextTest, FindsTheLinkUnderAScreenPoint) {
    // Fixed advance: 36 px font, 18 px per character, 43.2 px lines.
    auto& go = Box("PolicyTxt", {100, 200, 540, 200}, nullptr, false);
    auto& text = go.AddComponent<Engine::Text>();
    text.fontSize = 36;
    text.text =
        "Read our <link=\"privacy\">Privacy Policy</link> and the <link=terms>Terms</link>.";
    // "Read our Privacy Policy and the " is 32 characters (576 px): the box wraps after "and".
    const auto& layout = text.Layout();
    // A line holds 540 / 18 = 30 characters. "the" would end at character 31, so it starts the
    // second line, and "Terms" begins at character 4 there.
    ASSERT_GE(layout.runs.size(), 3u);

    EXPECT_EQ("privacy", text.FindIntersectingLink({100 + 9 * 18 + 5, 210}));  // on "Privacy"
    EXPECT_EQ("", text.FindIntersectingLink({100 + 2 * 18, 210}));             // on "Read"
    EXPECT_EQ("terms", text.FindIntersectingLink({100 + 4 * 18 + 5, 200 + 43.2f + 10}));
    // y is 329.6, still inside the box, which ends at 400, but past the two lines of text, which
    // end at 286.4.
    EXPECT_EQ("", text.FindIntersectingLink({100 + 4 * 18 + 5, 200 + 3 * 43.2f}));  // below
    // The same text centred moves the link with it.
    text.alignment = Engine::TextAnchor::UpperCenter;
    float lineWidth = 27 * 18;  // "Read our Privacy Policy and" without its trailing space
    // This gives 100 + (540 - 486) / 2 = 127, so the link starts at 127 + 162 = 289 and the probe
    // at 294 lands on its first letter.
    float left = 100 + (540 - lineWidth) / 2;
    EXPECT_EQ("privacy", text.FindIntersectingLink({left + 9 * 18 + 5, 210}));
    EXPECT_EQ("", text.FindIntersectingLink({100 + 9 * 18 + 5 - 30, 210}));
    go.SetActive(false);
    EXPECT_EQ("", text.FindIntersectingLink({left + 9 * 18 + 5, 210}));
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksWordsLongerThanTheBox) {
    auto& go = Box("Label", {0, 0, 100, 400}, nullptr, false);
    auto& text = go.AddComponent<Engine::Text>();
    text.fontSize = 20;  // 10 px a character: 10 characters a line
    text.richText = false;
    text.text = "aaaa bbbb cccc\nabcdefghijklmnop";
    std::vector<std::string> lines;
    for (auto& run : text.Layout().runs)
        lines.push_back(run.text);
    EXPECT_EQ((std::vector<std::string>{"aaaa bbbb ", "cccc", "abcdefghij", "klmnop"}), lines);
    // The height counts the four laid-out lines, 96 px, not the 400 px box.
    EXPECT_FLOAT_EQ(4 * 24, text.Layout().height);
    text.wrap = false;
    // With wrapping off the newline still splits the text, leaving two runs.
    EXPECT_EQ(2u, text.Layout().runs.size());
}

// A back end's metrics replace the fallback, and cached layouts notice.
class WideFont : public Engine::TextLayoutEngine {
  public:
    float Advance(std::string_view s, float size, bool) override {
        return static_cast<float>(Engine::CodePointCount(s)) * size;
    }
    float LineHeight(float size, bool) override { return size; }
};

TEST_F(TextTest, UsesTheRuntimesTextEngine) {
    auto& go = Box("Label", {0, 0, 1000, 100}, nullptr, false);
    auto& text = go.AddComponent<Engine::Text>();
    text.fontSize = 10;
    text.text = "héllo";  // five code points, six bytes
    // 5 code points * 10 px * 0.5 = 25; counting bytes would give 30. Measuring before the swap
    // gives the layout a chance to be cached with the old metrics.
    EXPECT_FLOAT_EQ(25, text.PreferredSize().x);
    rt.Get<Engine::TextLayoutService>().SetEngine(std::make_unique<WideFont>());
    EXPECT_FLOAT_EQ(50, text.PreferredSize().x);
}

}  // namespace
