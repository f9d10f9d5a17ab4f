/*
 * Exercises saving and loading the player record in a temporary folder, through the real file and
 * its log messages. A load hands back a usable record whatever it finds: a missing file or an
 * unreadable one gives a fresh record, and lists that disagree are repaired. An unreadable file is
 * moved to a free name before the fresh record is returned, so a later save cannot destroy it. A
 * save that fails returns false and is logged.
 */
#include <gtest/gtest.h>

#include "core/user_data/save_file.h"
#include "core/user_data/user_data_nrbf.h"
#include "engine/nrbf/graph_writer.h"
#include "save/save_fixture.h"

using namespace Ostmere;
namespace fs = std::filesystem;
namespace GameUtility = Pellum::GameUtility;

using SaveFile = SaveTest::SaveFolderTest;

TEST_F(SaveFile, NoFileGivesAFreshRecordAndWritesNothing) {
    UserData d = GameUtility::LoadPlayerData(dir);
    EXPECT_EQ(d, UserData{});
    EXPECT_EQ(LastLog(), "Saved file not found in " + (dir / "player.corvane").string() +
                             " Generate Zero Data");
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(SaveFile, SaveReplacesTheOldFileAndLeavesNoTemporary) {
    UserData d;
    d.playerMoney = 99;
    ASSERT_TRUE(GameUtility::SavePlayerData(d, dir));
    d.playerMoney = 100;
    ASSERT_TRUE(GameUtility::SavePlayerData(d, dir));
    // Lists the whole folder, so a temporary file left by either save would show up as a second
    // entry.
    std::vector<fs::path> files(fs::directory_iterator(dir), fs::directory_iterator{});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "player.corvane");
    EXPECT_EQ(GameUtility::LoadPlayerData(dir).playerMoney, 100);
    EXPECT_EQ(LastLog(), "Saved file found in " + (dir / "player.corvane").string());
}

TEST_F(SaveFile, DamagedSavesAreKeptAsideNeverOverwritten) {
    UserData d;
    d.gameIndex = 5;
    // Valid bytes to cut short below. Half a stream begins correctly and then ends early, which is
    // a different failure from plain garbage.
    std::string good = UserDataToNrbf(d);
    const fs::path save = dir / "player.corvane";

    // Cut short.
    WriteFile(save, good.substr(0, good.size() / 2));
    EXPECT_EQ(GameUtility::LoadPlayerData(dir), UserData{});
    // The file is moved, not copied: the save name must be free again afterwards.
    EXPECT_FALSE(fs::exists(save));
    EXPECT_EQ(ReadFile(dir / "player.corvane.bad"), good.substr(0, good.size() / 2));
    EXPECT_NE(LastLog().find("cannot be read"), std::string::npos) << LastLog();
    EXPECT_NE(LastLog().find((dir / "player.corvane.bad").string()), std::string::npos);

    // Garbage, with .bad taken: the next free name, the first one untouched.
    WriteFile(save, "not a save at all");
    EXPECT_EQ(GameUtility::LoadPlayerData(dir), UserData{});
    EXPECT_EQ(ReadFile(dir / "player.corvane.bad1"), "not a save at all");
    EXPECT_EQ(ReadFile(dir / "player.corvane.bad"), good.substr(0, good.size() / 2));

    // A well-formed stream of another class counts as unreadable too.
    Engine::Nrbf::Graph g;
    // The stream itself parses, so this reaches the check on the root object's class and gets its
    // own log message. With .bad and .bad1 taken, the file goes to .bad2.
    std::string other = Engine::Nrbf::Serialize(g, g.Class("Settings", std::string(kGameLibrary)));
    WriteFile(save, other);
    EXPECT_EQ(GameUtility::LoadPlayerData(dir), UserData{});
    EXPECT_EQ(ReadFile(dir / "player.corvane.bad2"), other);
    EXPECT_NE(LastLog().find("not a UserData"), std::string::npos) << LastLog();

    // After all that, saving and loading work normally again.
    ASSERT_TRUE(GameUtility::SavePlayerData(d, dir));
    EXPECT_EQ(GameUtility::LoadPlayerData(dir), d);
}

TEST_F(SaveFile, AFailedSaveIsReportedNotHidden) {
    // A data folder that is really a file: nothing can be written under it, even as root.
    WriteFile(dir / "blocker", "x");
    // The parent path is an ordinary file, so the write fails whatever the user's permissions are.
    // The file in the way must keep its content.
    EXPECT_FALSE(GameUtility::SavePlayerData(UserData{}, dir / "blocker"));
    EXPECT_NE(LastLog().find("could not be saved"), std::string::npos) << LastLog();
    EXPECT_EQ(ReadFile(dir / "blocker"), "x");
}

// These setters write the file themselves, with no SavePlayerData call here. The second save must
// still carry the flag set by the first, since the whole record is written.
TEST_F(SaveFile, RecordMethodsThatSaveWriteTheFile) {
    UserData d;
    d.SetIsAgree(true, dir);
    EXPECT_TRUE(GameUtility::LoadPlayerData(dir).isAgree);
    d.SetFirstInGame(false, dir);
    UserData back = GameUtility::LoadPlayerData(dir);
    EXPECT_TRUE(back.isAgree);
    EXPECT_FALSE(back.firstInGame);
}

// Three names, two X values and no Y values go in. The X list decides the length: the third name
// is dropped and Y is filled with zeros up to two entries. The empty wasBoughts list takes the
// single wasBought value, 4.
TEST_F(SaveFile, InconsistentListsAreRepairedWithAWarning) {
    UserData d;
    d.gameIndex = 6;
    d.towerNames = {"Tower_Lv1", "Tower_Lv2", "Tower_Lv3"};
    d.tower_XBoard = {0, 1};
    d.towerUi_Indexs = {};
    d.wasBought = 4;
    d.wasBoughts = {};
    ASSERT_TRUE(GameUtility::SavePlayerData(d, dir));
    UserData back = GameUtility::LoadPlayerData(dir);
    EXPECT_EQ(back.gameIndex, 6);
    EXPECT_EQ(back.towerNames, (std::vector<std::string>{"Tower_Lv1", "Tower_Lv2"}));
    EXPECT_EQ(back.tower_XBoard, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(back.tower_YBoard, (std::vector<std::int32_t>{0, 0}));
    EXPECT_TRUE(back.towerUiNames.empty());
    EXPECT_EQ(back.wasBoughts, (std::vector<std::int32_t>{4}));
    EXPECT_NE(LastLog().find("was inconsistent: wasBoughts was empty"), std::string::npos)
        << LastLog();
    // A second repair has nothing to report, so loading leaves the record fully consistent and the
    // warning will not return after the next save.
    EXPECT_TRUE(RepairInvariants(back).empty());
}
