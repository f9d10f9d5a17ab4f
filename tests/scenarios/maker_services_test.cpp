// The maker services in the whole game: the rating prompt over the real battle at the fourth wave,
// the reminder written at start-up, and the offline notice on the battle screen.
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/user_data/save_file.h"
#include "engine/core/prefs.h"
#include "engine/core/state_report.h"
#include "platform/services.h"
#include "support/game_fixture.h"

using namespace Ostmere;

namespace {

class MakerServices : public GameTest::GameFixture {
  protected:
    void SaveAtWave(int wave) {
        UserData d;
        d.isAgree = true;
        d.successTutorial = d.successUpgradeBaseTutorial = d.successAutoSpawnTutorial = true;
        d.tutorialStep = 4;
        d.waveIndex = d.maxWaveIndex = wave;
        ASSERT_TRUE(Pellum::GameUtility::SavePlayerData(d, dir));
    }
    nlohmann::json State() {
        nlohmann::json s;
        rt->Get<Engine::StateReport>().Fill(s);
        return s;
    }
    // Runs until `print state` lists a dialog, or `limit` seconds of real time pass.
    nlohmann::json UntilADialog(double limit) {
        while (rt->time().unscaledTime() < limit) {
            rt->Step();
            auto s = State();
            if (!s["dialogs"].empty()) return s;
        }
        return State();
    }
};

TEST_F(MakerServices, TheFourthWaveOfALevelAsksForARating) {
    SaveAtWave(3);
    Launch();
    auto s = UntilADialog(20);
    ASSERT_EQ(s["dialogs"].size(), 1u) << s.dump();
    EXPECT_EQ(s["dialogs"][0]["type"], "RATE");
    EXPECT_EQ(s["dialogs"][0]["litStars"], 0);
    EXPECT_EQ(rt->time().timeScale(), 0);
    EXPECT_EQ(rt->activeSceneName(), "MainScene");

    // Already rated: the same wave starts without a prompt.
    rt->prefs().SetInt("IsRateDone", 1);
    rt->RaiseApplicationQuit();
    Launch();
    RunUntilBattle();
    s = UntilADialog(rt->time().unscaledTime() + 6);
    EXPECT_TRUE(s["dialogs"].empty()) << s.dump();
}

TEST_F(MakerServices, EveryStartWritesTheReminderToTheDataFolder) {
    Launch();
    Frames(3);
    std::ifstream in(dir / "notifications.json");
    ASSERT_TRUE(in) << "no reminder file";
    auto file = nlohmann::json::parse(in);
    ASSERT_EQ(file["scheduled"].size(), 1u);
    const auto due = std::chrono::system_clock::time_point{
        std::chrono::seconds{file["scheduled"][0]["fireTimeUnix"].get<std::int64_t>()}};
    const auto now = std::chrono::system_clock::now();
    EXPECT_GT(due, now);
    EXPECT_LE(due, now + std::chrono::hours(25));  // a clock change day is 25 hours long
}

TEST_F(MakerServices, OfflineTheBattleScreenShowsTheConnectionNotice) {
    struct Offline : Platform::INetwork {
        bool IsInternetReachable() const override { return false; }
    };
    Launch();
    Platform::Services().network = std::make_unique<Offline>();
    auto s = UntilADialog(20);
    ASSERT_EQ(s["dialogs"].size(), 1u) << s.dump();
    EXPECT_EQ(s["dialogs"][0]["type"], "CONNECTION_REQUIRED");
}

}  // namespace
