// The services' settings: the data folder's file laid over the game's, and what a broken or
// misspelt file does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/json_data.h"
#include "engine/core/runtime.h"
#include "platform/local/local_context.h"
#include "platform/local/service_settings.h"

namespace {

using namespace Ostmere::Platform;

// Checks how two settings files combine and how strictly each is read. With writes the player's
// file into a folder of the test's own and loads it over the game's real file, so these results
// also depend on the shipped data. Mistakes in the player's file are forgiven, while the same kind
// of mistake passed straight to the parser throws and names its place. The last test goes through
// a whole runtime, where values can be written until the services have read them.
class ServiceSettingsTest : public ::testing::Test {
  protected:
    // One folder per test: ctest runs them side by side.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("ostmere-service-settings-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::path game = std::filesystem::path(OSTMERE_SOURCE_ROOT) / "data/services.json";
    void SetUp() override {
        // Clears what a run that was cut short may have left behind, so an old file can't leak
        // into this test.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    ServiceSettings With(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is fully
        // on disk before the next line reads it.
        std::ofstream(dir / "services.json") << text;
        return LoadServiceSettings(game, dir / "services.json");
    }
};

TEST_F(ServiceSettingsTest, TheGameFillsEveryKindByDefault) {
    // The second file doesn't exist. That is a normal case and leaves the game's own settings in
    // force.
    ServiceSettings s = LoadServiceSettings(game, dir / "none.json");
    for (const auto* k :
         {&s.ads.interstitial, &s.ads.rewarded, &s.ads.banner, &s.ads.appOpen, &s.ads.mrec})
        EXPECT_EQ(k->fillRate, 1);
    EXPECT_EQ(s.cloud.dependencies, "available");
}

TEST_F(ServiceSettingsTest, ThePlayersFileChangesOnlyWhatItNames) {
    struct Case {
        const char* file;
        float interFill, rewardFill, interDelay, rewardDelay;
    };
    // Where a row expects 1.0 and 1.2, those are the load delays from the game's own file, so
    // editing them there means editing these rows. In the second row the common fill rate of 0
    // reaches the interstitial while the rewarded ad's own 1 wins, and both delays stay.
    const Case cases[] = {
        // A common value reaches every kind, even one the game sets for itself.
        {R"({"ads": {"fillRate": 0, "loadDelay": 0}})", 0, 0, 0, 0},
        // A kind's own value beats the common one.
        {R"({"ads": {"fillRate": 0, "rewarded": {"fillRate": 1}}})", 0, 1, 1.0f, 1.2f},
        {R"({"ads": {"interstitial": {"loadDelay": 3}}})", 1, 1, 3, 1.2f},
        // A broken or misspelt file is ignored as a whole: the game's settings stay.
        {R"({"ads": {"fillRate": 0)", 1, 1, 1.0f, 1.2f},
        {R"({"ads": {"fillrate": 0}})", 1, 1, 1.0f, 1.2f},
        {R"({"ads": {"fillRate": 2}})", 1, 1, 1.0f, 1.2f},
    };
    for (const Case& c : cases) {
        ServiceSettings s = With(c.file);
        EXPECT_EQ(s.ads.interstitial.fillRate, c.interFill) << c.file;
        EXPECT_EQ(s.ads.rewarded.fillRate, c.rewardFill) << c.file;
        EXPECT_EQ(s.ads.interstitial.loadDelay, c.interDelay) << c.file;
        EXPECT_EQ(s.ads.rewarded.loadDelay, c.rewardDelay) << c.file;
    }
}

TEST_F(ServiceSettingsTest, BrokenDesignerDataStopsWithItsPlace) {
    // In turn a misspelt member, a word outside the allowed set, and a list where a plain value is
    // needed.
    const char* bad[] = {R"({"ads": {"rewarded": {"adLenght": 3}}})",
                         R"({"cloud": {"dependencies": "maybe"}})",
                         R"({"cloud": {"remoteValues": {"oaa_status": [1]}}})"};
    for (const char* text : bad) {
        nlohmann::json doc = nlohmann::json::parse(text);
        EXPECT_THROW(ParseServiceSettings(doc, "services.json"), Engine::DataError) << text;
    }
    // If nothing were thrown this block would pass silently, but the loop above has already
    // required this same text to throw.
    try {
        ParseServiceSettings(nlohmann::json::parse(bad[0]), "services.json");
    } catch (const Engine::DataError& e) {
        // The path leads to the misspelt member itself and not just to the object around it.
        EXPECT_EQ(e.pointer(), "/ads/rewarded/adLenght");
    }
}

TEST_F(ServiceSettingsTest, AScriptSetsAMemberBeforeTheServicesReadThem) {
    Engine::RuntimeOptions o;
    o.quietLog = true;
    o.dataFolder = dir;
    o.resourceRoot = OSTMERE_SOURCE_ROOT;
    o.referenceCanvas = {1080, 1920};
    Engine::Runtime rt(o);
    // An empty result means the value was written; any other text is the reason for refusing it.
    EXPECT_EQ(WriteServiceSetting(rt, "ads.rewarded.fillRate", "0"), "");
    EXPECT_EQ(WriteServiceSetting(rt, "ads.initDelay", "0"), "");
    // A word where a number belongs is refused, and the 0 written before it must survive, as the
    // check on the loaded settings shows.
    EXPECT_NE(WriteServiceSetting(rt, "ads.rewarded.fillRate", "zero"), "");
    EXPECT_NE(WriteServiceSetting(rt, "ads.rewarded.fillRat", "0"), "");  // refused, file kept
    // The services read the settings by this point, so the writes have to come before it. After it
    // a further write is refused, even a valid one.
    auto& ctx = rt.Get<LocalServiceContext>();
    EXPECT_EQ(ctx.Settings().ads.rewarded.fillRate, 0);
    EXPECT_EQ(ctx.Settings().ads.initDelay, 0);
    // Nothing was written for interstitials, so they keep the game's value and the writes are
    // shown to touch one member each.
    EXPECT_EQ(ctx.Settings().ads.interstitial.fillRate, 1);
    EXPECT_NE(WriteServiceSetting(rt, "ads.fillRate", "0"), "") << "too late once read";
}

}  // namespace
