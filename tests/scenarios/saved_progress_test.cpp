// A saved game must always go on: whatever indices the record holds, the next start plays a wave.
#include <limits>

#include "core/event_manager.h"
#include "core/user_data/save_file.h"
#include "support/game_fixture.h"
#include "ui/end_card.h"
#include "ui/ui_handler.h"

using namespace Ostmere;

namespace {

class SavedProgress : public GameTest::GameFixture {
  protected:
    // A player past the lessons who has met every monster, with two turrets that win waves.
    static UserData Seasoned() {
        UserData d;
        d.isAgree = true;
        d.successTutorial = d.successUpgradeBaseTutorial = d.successAutoSpawnTutorial = true;
        d.tutorialStep = 4;
        d.unlockedMonsters = {"Ben",  "Bob",  "Bobo", "Chip",    "Choon", "Gru",     "Holk", "Jim",
                              "Neil", "Pewe", "Piky", "Pranker", "Rambo", "Trashey", "Wuppy"};
        d.towerNames = {"Tower_Lv12", "Tower_Lv12"};
        for (int lv = 4; lv <= 12; ++lv)  // owned before, so no new-turret preview opens
            d.purchasedTower.push_back("Tower_Lv" + std::to_string(lv));
        return d;
    }

    // Both stay at -1 when no wave starts within the limit. No test expects -1 here, so a timeout
    // fails the comparisons.
    struct Started {
        int gameIndex = -1, waveIndex = -1;
    };
    // Launches and runs until the first wave starts (or `limit` seconds pass).
    Started LaunchUntilAWaveStarts(double limit = 30) {
        Launch();
        Started s;
        auto onStartNewWave1 = EventManager::OnStartNewWave().Connect([&](int wave, int) {
            // Only the first wave counts; a later event must not overwrite it. The level is read
            // inside the callback, at the moment the wave starts.
            if (s.waveIndex < 0) {
                s.waveIndex = wave;
                s.gameIndex = Manager().GameIndex();
            }
        });
        while (s.waveIndex < 0 && rt->time().unscaledTime() < limit)
            rt->Step();
        return s;
    }
};

TEST_F(SavedProgress, QuittingOnTheCardOfTheTenthWonWaveGoesOnWithTheNextLevel) {
    UserData d = Seasoned();
    // Wave indices start at 0, so 9 is the tenth wave.
    d.waveIndex = d.maxWaveIndex = 9;
    ASSERT_TRUE(Pellum::GameUtility::SavePlayerData(d, dir));
    Launch();
    auto winCard = [&] { return UiHandler::FirstOpen<GameWinUIHandler>(*rt) != nullptr; };
    while (!winCard() && rt->time().unscaledTime() < 180)
        rt->Step();
    ASSERT_TRUE(winCard()) << "the tenth wave was not won";
    // Winning moves the index to 10, one past the tenth wave, and the quit below happens while the
    // record still holds it. The next start has to turn level 1, wave 10 into level 2, wave 0.
    EXPECT_EQ(Manager().WaveIndex(), 10);
    rt->RaiseApplicationQuit();

    Started s = LaunchUntilAWaveStarts();
    EXPECT_EQ(s.gameIndex, 2);
    EXPECT_EQ(s.waveIndex, 0);
    EXPECT_EQ(Manager().m_PlayerData.maxGameIndex, 2);
    // An index of 10 is a regular state between two levels, so the save must not be set aside as
    // bad.
    EXPECT_FALSE(std::filesystem::exists(dir / "player.corvane.bad"));
}

TEST_F(SavedProgress, IndicesTheGameNeverWritesStillStartAWave) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int gameIndex, waveIndex;
        int startsGame, startsWave;
    };
    // The two indices are repaired separately. A wave of -1 or of 11 and above becomes 0 while
    // level 3 is kept; a level of 0 or -7 becomes 1 while wave 4 is kept.
    const Case cases[] = {
        {3, -1, 3, 0}, {3, 11, 3, 0}, {3, 100, 3, 0}, {3, kMax, 3, 0}, {0, 4, 1, 4}, {-7, 4, 1, 4},
    };
    for (const Case& c : cases) {
        // Each case needs an empty folder: a .bad file left by the case before would satisfy the
        // last check on its own.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        UserData d = Seasoned();
        d.gameIndex = d.maxGameIndex = c.gameIndex;
        d.waveIndex = c.waveIndex;
        ASSERT_TRUE(Pellum::GameUtility::SavePlayerData(d, dir));
        Started s = LaunchUntilAWaveStarts();
        EXPECT_EQ(s.gameIndex, c.startsGame) << c.gameIndex << "/" << c.waveIndex;
        EXPECT_EQ(s.waveIndex, c.startsWave) << c.gameIndex << "/" << c.waveIndex;
        EXPECT_TRUE(std::filesystem::exists(dir / "player.corvane.bad"));
    }
}

}  // namespace
