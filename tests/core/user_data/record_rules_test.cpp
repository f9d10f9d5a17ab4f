/*
 * Feeds hand-built records to CheckRecord and compares both of its results: the record, which it
 * repairs in place, and the findings it returns. The records start from the defaults of UserData,
 * and the tests change the fields they are about. The findings are compared by field name or by
 * full text, so their order matters too. AnyDamage separates values the game never writes from
 * states it saves in normal play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/user_data/record_rules.h"

using namespace Ostmere;

namespace {

// The kinds decide which turret names are known, and their number also caps highestLevel: with
// three kinds, a 7 becomes 3.
RecordRules Rules() {
    RecordRules r;
    r.towerKinds = {"Tower_Lv1", "Tower_Lv2", "Tower_Lv3"};
    return r;
}

// Joins the field names in the order found and keeps repeats, so a field with two findings appears
// twice. No findings give an empty string.
std::string Fields(const std::vector<RecordFinding>& findings) {
    std::string out;
    for (const RecordFinding& f : findings)
        out += (out.empty() ? "" : " ") + f.field;
    return out;
}

TEST(RecordRules, RecordsTheGameWritesPassUntouched) {
    UserData fresh;
    EXPECT_TRUE(CheckRecord(fresh, Rules()).empty());
    EXPECT_EQ(fresh, UserData{});

    UserData played;
    played.towerNames = {"Tower_Lv3", "Tower_Lv1", "Tower_Lv2"};
    // These values sit on the limits: opposite corners of the grid, the first and last bench slot,
    // the last playable wave 9 and the highest level for three kinds.
    played.tower_XBoard = {-1, 1, 0};
    played.tower_YBoard = {-1, 1, 0};
    played.towerUiNames = {"Tower_Lv2", "Tower_Lv2"};
    played.towerUi_Indexs = {7, 0};
    played.gameIndex = 3;
    played.waveIndex = 9;
    played.maxGameIndex = 4;
    played.maxWaveIndex = 2;
    played.highestLevel = 3;
    // CheckRecord changes its argument, so a copy is needed to show that nothing moved.
    UserData before = played;
    EXPECT_TRUE(CheckRecord(played, Rules()).empty());
    EXPECT_EQ(played, before);
}

TEST(RecordRules, LevelAndWaveIndicesNameAPlayableWave) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int game, wave, maxGame, maxWave;
        int wantGame, wantWave, wantMaxGame, wantMaxWave;
        const char* fields;
        bool damage;
    };
    // Wave 10 means the level is won. In the second row level 2 therefore becomes level 3 at wave
    // 0, while the frontier at level 5, wave 4 stays. In the first row the frontier stands on the
    // same wave and moves along. At kMaxGameIndex there is no next level, so only the waves go
    // back to 0.
    const Case cases[] = {
        // Saved on the card of the tenth won wave, at the frontier and behind it.
        {1, 10, 1, 10, 2, 0, 2, 0, "waveIndex", false},
        {2, 10, 5, 4, 3, 0, 5, 4, "waveIndex", false},
        {kMaxGameIndex, 10, kMaxGameIndex, 10, kMaxGameIndex, 0, kMaxGameIndex, 0,
         "waveIndex maxWaveIndex", false},
        // Values the game never writes: the level is played again from its first wave.
        {3, -1, 3, 0, 3, 0, 3, 0, "waveIndex", true},
        {3, 11, 3, 0, 3, 0, 3, 0, "waveIndex", true},
        {3, 100, 3, 0, 3, 0, 3, 0, "waveIndex", true},
        {3, kMax, 3, 0, 3, 0, 3, 0, "waveIndex", true},
        {0, 2, 1, 2, 1, 2, 1, 2, "gameIndex", true},
        {kMax, 2, kMax, 2, kMaxGameIndex, 2, kMaxGameIndex, 2, "gameIndex maxGameIndex", true},
        {2, 2, 2, -4, 2, 2, 2, 0, "maxWaveIndex", true},
    };
    for (const Case& c : cases) {
        UserData d;
        d.gameIndex = c.game;
        d.waveIndex = c.wave;
        d.maxGameIndex = c.maxGame;
        d.maxWaveIndex = c.maxWave;
        auto findings = CheckRecord(d, Rules());
        const std::string what = std::to_string(c.game) + "/" + std::to_string(c.wave);
        EXPECT_EQ(d.gameIndex, c.wantGame) << what;
        EXPECT_EQ(d.waveIndex, c.wantWave) << what;
        EXPECT_EQ(d.maxGameIndex, c.wantMaxGame) << what;
        EXPECT_EQ(d.maxWaveIndex, c.wantMaxWave) << what;
        EXPECT_EQ(Fields(findings), c.fields) << what;
        EXPECT_EQ(AnyDamage(findings), c.damage) << what;
    }
}

TEST(RecordRules, TheBoardAndBenchKeepOnlyWhatTheyCanHold) {
    UserData d;
    d.towerNames = {"Tower_Lv1", "Tower_Lv2", "Tower_Lv3", "Tower_Lv9", "Tower_Lv1", "Tower_Lv2"};
    // Entry 0 takes (0, 0), so entries 1 and 2 are dropped from the same cell. Entry 3 has an
    // unknown kind, entry 4 has x = 2 outside -1 to 1, and entry 5 at (1, -1) stays.
    d.tower_XBoard = {0, 0, 0, 1, 2, 1};
    d.tower_YBoard = {0, 0, 0, 1, 0, -1};
    d.towerUiNames = {"Tower_Lv1", "Tower_Lv1", "Tower_Lv1", "Tower_Lv1", "Ghost"};
    // Slot 3 is kept once and its repeat in entry 3 dropped, slots 8 and -1 do not exist, and
    // "Ghost" is no turret kind.
    d.towerUi_Indexs = {3, 8, -1, 3, 4};
    auto findings = CheckRecord(d, Rules());

    EXPECT_EQ(d.towerNames, (std::vector<std::string>{"Tower_Lv1", "Tower_Lv2"}));
    EXPECT_EQ(d.tower_XBoard, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(d.tower_YBoard, (std::vector<std::int32_t>{0, -1}));
    EXPECT_EQ(d.towerUiNames, (std::vector<std::string>{"Tower_Lv1"}));
    EXPECT_EQ(d.towerUi_Indexs, (std::vector<std::int32_t>{3}));
    // One finding for each reason and list, not for each entry: kind, place, then duplicate, first
    // for the board and then for the bench.
    ASSERT_EQ(findings.size(), 6u);
    EXPECT_EQ(findings[0].text,
              "1 entry dropped, naming no turret kind (the first: entry 3, \"Tower_Lv9\" at "
              "(1, 1))");
    EXPECT_EQ(findings[1].text,
              "1 entry dropped, standing off the 3 x 3 grid (the first: entry 4, \"Tower_Lv1\" "
              "at (2, 0))");
    EXPECT_EQ(findings[2].text,
              "2 entries dropped, standing on a cell that an earlier entry holds (the first: "
              "entry 1, \"Tower_Lv2\" at (0, 0))");
    EXPECT_EQ(findings[4].text,
              "2 entries dropped, naming a slot outside the bench's slots 0 to 7 (the first: "
              "entry 1, \"Tower_Lv1\" in slot 8)");
    EXPECT_EQ(Fields(findings),
              "towerNames towerNames towerNames towerUiNames towerUiNames towerUiNames");

    // As many turrets as a save file can hold, all on the grid: nine stay, one line says so.
    UserData crowd;
    const std::size_t n = kMaxRecordListLength;
    crowd.towerNames.assign(n, "Tower_Lv1");
    crowd.tower_XBoard.resize(n);
    crowd.tower_YBoard.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        // The cells repeat after every nine entries, so the first nine fill the grid and all later
        // ones are duplicates.
        crowd.tower_XBoard[k] = static_cast<int>(k % 3) - 1;
        crowd.tower_YBoard[k] = static_cast<int>(k / 3 % 3) - 1;
    }
    findings = CheckRecord(crowd, Rules());
    EXPECT_EQ(crowd.towerNames.size(), 9u);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].text.substr(0, 22), "65527 entries dropped,");
}

TEST(RecordRules, ListsMoneyAndLevelsTheGameCannotUseAreReset) {
    UserData d;
    d.unlockedMonsters.assign(kMaxRecordListLength + 1, "Bob");
    d.towerNames = {"Tower_Lv1"};  // tower_XBoard and tower_YBoard hold two
    d.towerUi_Indexs = {};
    d.wasBought = 4;
    d.wasBoughts = {};
    d.playerMoney = std::nan("");
    d.highestLevel = 7;
    auto findings = CheckRecord(d, Rules());
    EXPECT_EQ(Fields(findings),
              "unlockedMonsters towerNames towerUiNames wasBoughts playerMoney highestLevel");
    EXPECT_TRUE(AnyDamage(findings));
    EXPECT_EQ(d.unlockedMonsters.size(), kMaxRecordListLength);
    // Parallel lists are cut to the shortest, so the one name left keeps its own coordinate.
    EXPECT_EQ(d.tower_XBoard, (std::vector<std::int32_t>{-1}));
    EXPECT_TRUE(d.towerUiNames.empty());
    // An empty wasBoughts is rebuilt from the single value in wasBought.
    EXPECT_EQ(d.wasBoughts, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(d.playerMoney, 10);
    EXPECT_EQ(d.highestLevel, 3);

    // Only the money is reported this time, which also shows that the earlier repairs pass a
    // second check.
    d.playerMoney = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(Fields(CheckRecord(d, Rules())), "playerMoney");
}

}  // namespace
