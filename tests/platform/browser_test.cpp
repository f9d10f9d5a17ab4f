// Only web addresses reach the browser: the store page comes from a settings file a player can
// edit, and anything else handed to the desktop could start a program.
#include <gtest/gtest.h>

#include "engine/core/json_data.h"
#include "platform/browser.h"
#include "platform/local/local_browser.h"
#include "platform/local/service_settings.h"

namespace {

using namespace Ostmere::Platform;

TEST(WebAddress, OnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"https://ostmere.example/store/ostmere.desktop", true},
        {"http://example.org", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"steam://run/1", false},
        {"/usr/bin/xterm", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {" https://example.org", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}

TEST(WebAddress, TheStandInRefusesWhatIsNotOne) {
    LocalBrowser browser({});
    EXPECT_FALSE(browser.OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(browser.OpenURL("https://example.org/page"));
    EXPECT_EQ(browser.Opened(), std::vector<std::string>{"https://example.org/page"});
}

TEST(WebAddress, AStorePageThatIsNotOneIsABrokenSetting) {
    const auto doc = nlohmann::json::parse(R"({"store": {"appPageUrl": "file:///etc/passwd"}})");
    EXPECT_THROW(ParseServiceSettings(doc, "services.json"), Engine::DataError);
    const auto good = nlohmann::json::parse(R"({"store": {"appPageUrl": "https://a.example/x"}})");
    EXPECT_EQ(ParseServiceSettings(good, "services.json").store.appPageUrl, "https://a.example/x");
}

// The consent's links carry the privacy page inside their markup and ask the player to trust it:
// secure pages only, and nothing that could close the link tag.
TEST(WebAddress, ThePrivacyPageMustBeASecureOne) {
    struct Case {
        const char* address;
        bool accepted;
    };
    const Case cases[] = {
        {"https://ostmere.example/legal/privacy", true},
        {"http://ostmere.example/legal/privacy", false},
        {"https://a.example/\"><link=\"file:///etc", false},
        {"https://a.example/<b>", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsSecureWebAddress(c.address), c.accepted);
        const nlohmann::json doc = {{"legal", {{"privacyPolicyUrl", c.address}}}};
        if (c.accepted)
            EXPECT_EQ(ParseServiceSettings(doc, "services.json").legal.privacyPolicyUrl, c.address);
        else
            EXPECT_THROW(ParseServiceSettings(doc, "services.json"), Engine::DataError);
    }
}

}  // namespace
