/*
 * Checks where the SDK settings come from, in order of preference: settings.corvane in the data
 * folder, then the JSON asset, then the defaults built into CorvaneGameConfig. The last log line
 * tells which source was used. An unreadable settings file ends the search with an empty result
 * instead of moving on to the next source.
 */
#include <gtest/gtest.h>

#include "core/user_data/save_fixture.h"
#include "core/user_data/sdk_settings.h"

using namespace Corvane;
namespace fs = std::filesystem;

using SdkSettings = SaveTest::SaveFolderTest;

TEST_F(SdkSettings, ComesFromTheFileWhenThereIsOne) {
    CorvaneGameConfig c;
    c.notificationTitle = "Hi";
    c.notificationDesc = "Back?";
    c.isInternetConnectionRequired = true;
    ASSERT_TRUE(GameUtils::SaveSDKSettings(c, dir));
    // The asset path names no existing file, so the values can come just from the settings saved
    // above.
    auto read = GameUtils::LoadSDKSettings(dir, dir / "no-asset.json");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, c);
    EXPECT_EQ(LastLog(), "Saved file found in " + (dir / "settings.corvane").string());
}

TEST_F(SdkSettings, WithoutAFileTheAssetFillsIn) {
    WriteFile(dir / "asset.json",
              R"({"notificationTitle": "T", "notificationDesc": "D",
                  "isInternetConnectionRequired": true, "version": "9"})");
    auto read = GameUtils::LoadSDKSettings(dir, dir / "asset.json");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->notificationTitle, "T");
    EXPECT_EQ(read->notificationDesc, "D");
    EXPECT_TRUE(read->isInternetConnectionRequired);
    EXPECT_EQ(LastLog(), "Static config: True");
    EXPECT_FALSE(fs::exists(dir / "settings.corvane"));  // not saved
}

TEST_F(SdkSettings, WithoutFileOrAssetTheRecordKeepsItsDefaults) {
    auto read = GameUtils::LoadSDKSettings(dir, dir / "no-asset.json");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, CorvaneGameConfig{});
    // The built-in title differs from the shipped asset's "We miss you!", which makes it clear
    // that this text came from the code.
    EXPECT_EQ(read->notificationTitle, "We miss you, hero");
    EXPECT_EQ(LastLog(), "Saved file not found in " + (dir / "settings.corvane").string() +
                             " Generate Zero Data");
}

TEST_F(SdkSettings, TheShippedAssetHasTheDesignersDefaults) {
    // The path leads to the asset in the source tree, so editing its texts or flag means updating
    // the expectations here.
    fs::path asset = fs::path(OSTMERE_SOURCE_ROOT) / "data" / GameUtils::kGameConfigAssetFile;
    CorvaneGameConfigSO so = LoadCorvaneGameConfigSO(asset);
    EXPECT_EQ(so.notificationTitle, "We miss you!");
    EXPECT_EQ(so.notificationDesc, "Come back! Come back! Come back!");
    EXPECT_FALSE(so.isInternetConnectionRequired);
    auto read = GameUtils::LoadSDKSettings(dir, asset);
    EXPECT_EQ(LastLog(), "Static config: False");
}

TEST_F(SdkSettings, AnUnreadableFileYieldsNothingAndStaysPut) {
    WriteFile(dir / "settings.corvane", "garbage");
    // An empty result lets the caller tell a damaged file from a missing one. Unlike the player
    // save, the file is not renamed to .bad.
    EXPECT_FALSE(GameUtils::LoadSDKSettings(dir, dir / "no-asset.json"));
    EXPECT_NE(LastLog().find("cannot be read"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "settings.corvane"), "garbage");
}
