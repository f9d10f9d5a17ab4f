/*
 * Drives the player save end to end in a real folder: a save is written with SavePlayerData or as
 * raw bytes, then LoadPlayerData runs and the returned record, the files left behind and the last
 * log line are checked. A missing file gives a default record and creates nothing. A file that
 * cannot be read is moved to a free .bad name with nothing put in its place, while one that is
 * readable but faulty is moved there and replaced by a salvaged record. Log checks come right
 * after the load or save they belong to, because LastLog shows just the newest line.
 */
#include <gtest/gtest.h>

#include "core/user_data/save_file.h"
#include "core/user_data/save_fixture.h"
#include "core/user_data/user_data_nrbf.h"
#include "engine/nrbf/graph_writer.h"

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
    // Two different amounts show that the second save took effect; with equal ones a lost second
    // write would go unnoticed.
    d.playerMoney = 99;
    ASSERT_TRUE(GameUtility::SavePlayerData(d, dir));
    d.playerMoney = 100;
    ASSERT_TRUE(GameUtility::SavePlayerData(d, dir));
    // The default-constructed iterator marks the end of the listing, so the vector holds every
    // entry of the folder and a leftover temporary file would make its size 2.
    std::vector<fs::path> files(fs::directory_iterator(dir), fs::directory_iterator{});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "player.corvane");
    EXPECT_EQ(GameUtility::LoadPlayerData(dir).playerMoney, 100);
    EXPECT_EQ(LastLog(), "Saved file found in " + (dir / "player.corvane").string());
}

TEST_F(SaveFile, DamagedSavesAreKeptAsideNeverOverwritten) {
    UserData d;
    d.gameIndex = 5;
    std::string good = UserDataToNrbf(d);
    const fs::path save = dir / "player.corvane";

    // Cut short.
    WriteFile(save, good.substr(0, good.size() / 2));
    EXPECT_EQ(GameUtility::LoadPlayerData(dir), UserData{});
    // Nothing is written in place of a save that cannot be read at all, so the next start finds no
    // file here.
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
    // The root has no members and carries the game's own library name. The same empty object under
    // kUserDataClass is salvaged in a later test, so the class name decides between refusal and
    // salvage.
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
    // The save would have to be created at blocker/player.corvane, below a plain file, which the
    // file system refuses.
    EXPECT_FALSE(GameUtility::SavePlayerData(UserData{}, dir / "blocker"));
    EXPECT_NE(LastLog().find("could not be saved"), std::string::npos) << LastLog();
    EXPECT_EQ(ReadFile(dir / "blocker"), "x");
}

TEST_F(SaveFile, RecordMethodsThatSaveWriteTheFile) {
    UserData d;
    d.SetIsAgree(true, dir);
    EXPECT_TRUE(GameUtility::LoadPlayerData(dir).isAgree);
    // This setter writes the whole record again, so the isAgree value saved two lines up has to
    // survive in the reloaded record.
    d.SetFirstInGame(false, dir);
    UserData back = GameUtility::LoadPlayerData(dir);
    EXPECT_TRUE(back.isAgree);
    EXPECT_FALSE(back.firstInGame);
}

TEST_F(SaveFile, ARecordMissingMembersOrHoldingTooMuchIsKeptAsideAndSalvaged) {
    UserData progress;
    progress.playerMoney = 500;
    progress.gameIndex = 6;
    progress.maxGameIndex = 6;
    const std::string whole = UserDataToNrbf(progress);

    // One flipped bit in a member name: that member is missing, an unknown one is there instead.
    std::string flipped = whole;
    // The name is stored behind a length byte: \x09 and nine letters, hence the explicit count of
    // 10. The letter g is therefore at position at + 1.
    std::size_t at = flipped.find(std::string("\x09gameIndex", 10));
    ASSERT_NE(at, std::string::npos);
    // 0x67 ^ 0x01 is 0x66, so g becomes f. The length byte stays right and the stream still
    // parses; just the lookup by name fails.
    flipped[at + 1] ^= 0x01;  // "fameIndex"
    UserData salvage = progress;
    // The member lost to the flip comes back as 1, while the others, such as playerMoney 500 and
    // maxGameIndex 6, are kept.
    salvage.gameIndex = 1;

    Engine::Nrbf::Graph g;
    const std::string empty =
        Engine::Nrbf::Serialize(g, g.Class(std::string(kUserDataClass), std::string(kGameLibrary)));

    UserData ghosts = progress;
    ghosts.towerNames = {"Tower_Lv1", "Tower_Lv2", "Tower_Lv3"};
    ghosts.tower_XBoard = {0, 0, 0};
    ghosts.tower_YBoard = {0, 0, 0};
    // Entries with the same index in the three lists describe one turret. All three stand on cell
    // (0, 0), so the first keeps it and the other two leave every list together, which keeps the
    // lists equally long.
    UserData held = ghosts;
    held.towerNames = {"Tower_Lv1"};
    held.tower_XBoard = {0};
    held.tower_YBoard = {0};

    UserData onTheCard = progress;
    onTheCard.waveIndex = 10;
    // Wave 10 of level 6 counts as won, so loading moves gameIndex and maxGameIndex on to 7.
    // waveIndex is back at its default because this copy is taken from progress, not from
    // onTheCard.
    UserData nextLevel = progress;
    nextLevel.gameIndex = nextLevel.maxGameIndex = 7;

    struct Case {
        const char* name;
        std::string bytes;
        UserData expected;
        // True when the original bytes must move to .bad and a repaired record takes their place;
        // false when the file must stay byte for byte as it was.
        bool keptAside;
        const char* logSays;
    };
    const Case cases[] = {
        {"a flipped bit in a member name", flipped, salvage, true,
         "it lacks 1 of the record's 42 members (gameIndex) and holds members the record does "
         "not have (fameIndex)"},
        {"a UserData with no members", empty, UserData{}, true,
         "it lacks 42 of the record's 42 members (playerMoney, playerName"},
        {"three turrets in one cell", UserDataToNrbf(ghosts), held, true,
         "towerNames: 2 entries dropped, standing on a cell that an earlier entry holds"},
        {"saved on the card of the tenth won wave", UserDataToNrbf(onTheCard), nextLevel, false,
         "goes on: waveIndex: 10: level 6 was won"},
    };
    const fs::path save = dir / "player.corvane";
    for (const Case& c : cases) {
        // Each case needs an empty folder: a .bad file left by the case before would push this
        // one's copy to .bad1.
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(save, c.bytes);
        EXPECT_EQ(GameUtility::LoadPlayerData(dir), c.expected) << c.name;
        EXPECT_NE(LastLog().find(c.logSays), std::string::npos) << c.name << ": " << LastLog();
        if (c.keptAside) {
            EXPECT_EQ(ReadFile(dir / "player.corvane.bad"), c.bytes) << c.name;
            EXPECT_NE(LastLog().find("kept as " + (dir / "player.corvane.bad").string()),
                      std::string::npos)
                << c.name;
            // The salvage is in the file's place, so the next start goes on from it quietly.
            EXPECT_EQ(GameUtility::LoadPlayerData(dir), c.expected) << c.name;
            // A salvage that was itself found faulty would have been set aside by the second load,
            // under this name.
            EXPECT_FALSE(fs::exists(dir / "player.corvane.bad1")) << c.name;
        } else {
            // Moving on to the next level changes the returned record but not the file.
            EXPECT_EQ(ReadFile(save), c.bytes) << c.name;
            EXPECT_FALSE(fs::exists(dir / "player.corvane.bad")) << c.name;
        }
    }
}
