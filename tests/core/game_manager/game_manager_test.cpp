/*
 * Starts the game on a folder of its own and checks the player record, the start-up path and the
 * files left on disk. A test calls Launch, steps frames or runs until the battle, and then works
 * on the live GameManager through Manager(). Settings for the services are written before Launch,
 * so that start-up finds them. Several tests launch twice on the same folder, where stored values
 * and the analytics file carry over to the second launch. Save writes are checked by deleting the
 * file, triggering one change or signal and looking whether it is back.
 */
#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "core/quest_messages.h"
#include "engine/core/file_util.h"
#include "engine/core/prefs.h"
#include "platform/local/house_ad_screens.h"
#include "platform/services.h"
#include "support/game_fixture.h"

using namespace Ostmere;

namespace {

using GameManagerTest = GameTest::GameFixture;

struct Message {
    std::string key;
    double amount;
};

TEST_F(GameManagerTest, MoneyGainsSendGiveCoinButEveryChangeRefreshesDisplays) {
    Launch();
    Frames(1);
    std::vector<Message> sent;
    QuestMessages::Routes().toCurrentQuest = [&](const std::string& k, double a,
                                                 QuestValueUpdateType) {
        sent.push_back({k, a});
    };
    std::vector<double> shown;
    auto onMoneyChange1 =
        GameManager::OnMoneyChange().Connect([&](double v) { shown.push_back(v); });
    auto& gm = Manager();
    // The rise from 10 to 25 sends 15. The repeated 25 and the drop to 3 send nothing but still
    // refresh the displays, hence three shown values.
    gm.SetPlayerMoney(25);  // from the fresh record's 10
    gm.SetPlayerMoney(25);
    gm.SetPlayerMoney(3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key, "GiveCoin");
    EXPECT_DOUBLE_EQ(sent[0].amount, 15);
    EXPECT_EQ(shown, (std::vector<double>{25, 25, 3}));
    gm.SetPlayerMoney(std::numeric_limits<double>::infinity());
    gm.SetPlayerMoney(std::nan(""));
    EXPECT_DOUBLE_EQ(gm.PlayerMoney(), 3);  // money that is no number never reaches the save
}

TEST_F(GameManagerTest, LevelAndWaveIndicesKeepTheFrontier) {
    Launch();
    Frames(1);
    auto& gm = Manager();
    auto& d = gm.m_PlayerData;
    gm.SetWaveIndex(4);
    EXPECT_EQ(d.maxWaveIndex, 4);
    // Opening a new highest level starts its wave maximum at 0 again; the 4 belonged to the level
    // before.
    gm.SetGameIndex(2);  // the step to a new level
    EXPECT_EQ(d.maxGameIndex, 2);
    EXPECT_EQ(d.maxWaveIndex, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "player.corvane"));
    std::filesystem::remove(dir / "player.corvane");
    gm.SetGameIndex(1);  // replaying an earlier level still writes the save
    EXPECT_TRUE(std::filesystem::exists(dir / "player.corvane"));
    gm.SetWaveIndex(7);  // not at the frontier: the maximum stays
    EXPECT_EQ(d.maxWaveIndex, 0);
}

TEST_F(GameManagerTest, HighestLevelOpensNewBuyCountersAtTheLastPrice) {
    Launch();
    Frames(1);
    auto& gm = Manager();
    gm.SetWasBought(4);
    // Level 6 adds no counter; level 7 appends one that copies the last value, 4. Setting level 7
    // again changes nothing, and SetWasBought then writes to the newest counter.
    gm.SetHighestLevel(6);
    EXPECT_EQ(gm.m_PlayerData.wasBoughts, std::vector<int>{4});
    gm.SetHighestLevel(7);
    EXPECT_EQ(gm.m_PlayerData.wasBoughts, (std::vector<int>{4, 4}));
    gm.SetWasBought(9);
    gm.SetHighestLevel(7);
    EXPECT_EQ(gm.m_PlayerData.wasBoughts, (std::vector<int>{4, 9}));
    EXPECT_EQ(gm.WasBought(), 9);
}

// Start-up with or without an app-open ad: the bounded waits decide how long the splash stays.
TEST_F(GameManagerTest, StartUpWaitsAtMostThreeAndAHalfSecondsForAnAppOpenAd) {
    double took[2];
    for (int ready = 0; ready < 2; ++ready) {
        // With both delays at 0 and a fill rate of 0 or 1, the two runs differ in whether an ad is
        // there, so the difference of their times is the waiting time.
        ServicesFile(fmt::format(R"({{"ads": {{"initDelay": 0, "loadDelay": 0,
                                 "appOpen": {{"fillRate": {}}}}}}})",
                                 ready));
        Launch();
        rt->prefs().SetInt("FirstOpenApp", 1);  // a first launch, which shows no app-open ad
        took[ready] = RunUntilBattle();
        ASSERT_GT(took[ready], 0);
    }
    // No ad: seven half-second waits; an ad at once: none. The rest of start-up is the same.
    EXPECT_NEAR(took[0] - took[1], 3.5, 0.05);
}

TEST_F(GameManagerTest, FirstLaunchShowsNoAppOpenAdAndLaterLaunchesDo) {
    ServicesFile(R"({"ads": {"initDelay": 0, "loadDelay": 0}})");
    bool shown[2];
    for (int launch = 0; launch < 2; ++launch) {
        Launch();
        shown[launch] = false;
        // Stops at the first full-screen ad, so on the second launch it is still up when its kind
        // is read below; 600 frames bound the wait.
        for (int i = 0; i < 600 && rt->activeSceneName() != "MainScene" && !shown[launch]; ++i) {
            Frames(1);
            shown[launch] = Platform::Services().screens->FullScreenShowing();
        }
    }
    EXPECT_FALSE(shown[0]);
    EXPECT_TRUE(shown[1]);
    EXPECT_EQ(Platform::Services().screens->FullScreen().kind(), Platform::FullScreenKind::AppOpen);
}

TEST_F(GameManagerTest, FirstGameEventIsRecordedOnceAfterAnalyticsStarts) {
    for (int launch = 0; launch < 2; ++launch) {
        Launch();
        ASSERT_GT(RunUntilBattle(), 0);
        Frames(2);
    }
    auto text = Engine::ReadWholeFile(dir / "analytics.jsonl");
    ASSERT_TRUE(text.has_value());
    std::size_t count = 0;
    // Stepping one past a hit keeps find from returning the same place again. The file holds both
    // launches, so one hit means the second launch added none.
    for (std::size_t at = 0; (at = text->find("\"Total_user\"", at)) != std::string::npos; ++at)
        ++count;
    EXPECT_EQ(count, 1u);
    EXPECT_NE(text->find("\"FirstGame\":\"Start\""), std::string::npos);
}

TEST_F(GameManagerTest, PauseResumeAndQuitWriteTheSave) {
    Launch();
    Frames(1);
    for (int step = 0; step < 3; ++step) {
        // Removed before each signal, so the file found afterwards comes from that signal and not
        // from an earlier one.
        std::filesystem::remove(dir / "player.corvane");
        if (step == 0) rt->RaiseApplicationPause(true);
        if (step == 1) rt->RaiseApplicationPause(false);
        if (step == 2) rt->RaiseApplicationQuit();
        EXPECT_TRUE(std::filesystem::exists(dir / "player.corvane")) << step;
    }
}

TEST_F(GameManagerTest, DamagedSaveStartsAFreshGameAndKeepsTheOldFile) {
    { std::ofstream(dir / "player.corvane", std::ios::binary) << "not a save at all"; }
    // The braces above close the stream, which hands over the bytes before the game reads the
    // file.
    Launch();
    ASSERT_GT(RunUntilBattle(), 0);
    EXPECT_DOUBLE_EQ(Manager().PlayerMoney(), 10);
    auto kept = Engine::ReadWholeFile(dir / "player.corvane.bad");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, "not a save at all");
}

}  // namespace

namespace {

TEST_F(GameManagerTest, ProgressOfAnyIntegerRecordSaturates) {
    Launch();
    Frames(1);
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int game, wave, progress;
    };
    // Game 1 adds nothing, so wave 3 gives 3. Signed overflow is undefined in C++, so extreme
    // records must be held at the int limits without an int calculation running over on the way.
    for (const Case& c : {Case{1, 3, 3}, Case{kMax, 0, kMax}, Case{kMax, kMax, kMax},
                          Case{kMin, 0, kMin}, Case{1, kMin, kMin}}) {
        Manager().m_PlayerData.gameIndex = c.game;
        Manager().m_PlayerData.waveIndex = c.wave;
        EXPECT_EQ(Manager().Progress(), c.progress) << c.game << " " << c.wave;
    }
}

}  // namespace
