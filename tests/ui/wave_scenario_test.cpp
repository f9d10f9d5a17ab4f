// The whole game, headless: a record with two strong turrets plays the first wave of level 1, the
// win card opens two seconds after the last kill, a scripted `click ClaimBtn` pays the reward and
// the next wave starts three seconds of game time after the win.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include <filesystem>
#include <sstream>

#include "app/game_app.h"
#include "app/script/script_runner.h"
#include "core/event_manager.h"
#include "core/game_manager/game_manager.h"
#include "core/user_data/save_file.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_find.h"
#include "support/game_runtime_fixture.h"
#include "ui/end_card.h"
#include "ui/ui_handler.h"

namespace MatchTest {
namespace {

TEST(WaveScenario, WinClaimAndTheNextWave) {
    auto dir = std::filesystem::temp_directory_path() /
               ("ostmere-ui-game-wave-scenario-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Ostmere::UserData record;
    record.towerNames = {"Tower_Lv12", "Tower_Lv12"};
    // Kinds and monsters already met: no new-unit preview stops the wave.
    for (int lv = 4; lv <= 12; ++lv)
        record.purchasedTower.push_back("Tower_Lv" + std::to_string(lv));
    record.unlockedMonsters = {"Ben",  "Bob",  "Bobo", "Chip",    "Choon", "Gru",     "Holk", "Jim",
                               "Neil", "Pewe", "Piky", "Pranker", "Rambo", "Trashey", "Wuppy"};
    record.isAgree = true;
    TestSupport::PastTheLessons(record);
    ASSERT_TRUE(Pellum::GameUtility::SavePlayerData(record, dir));

    Ostmere::App::AppOptions o;
    o.dataFolder = dir;
    o.resourceRoot = OSTMERE_SOURCE_ROOT;
    o.headless = true;
    o.quietLog = true;
    auto rt = Ostmere::App::CreateGame(o);

    double wonAtReal = -1, wonAtGame = -1, nextWaveAtGame = -1;
    auto onWaveComplete1 = Ostmere::EventManager::OnWaveComplete().Connect([&] {
        wonAtReal = rt->time().unscaledTime();
        wonAtGame = rt->time().time();
    });
    auto onStartNewWave2 = Ostmere::EventManager::OnStartNewWave().Connect([&](int wave, int) {
        if (wave == 1) nextWaveAtGame = rt->time().time();
    });
    auto winCard = [&] { return Ostmere::UiHandler::FirstOpen<Ostmere::GameWinUIHandler>(*rt); };

    while (!winCard() && rt->time().unscaledTime() < 120)
        rt->Step();
    auto* card = winCard();
    ASSERT_NE(card, nullptr) << "the first wave was not won within two minutes";
    EXPECT_NEAR(rt->time().unscaledTime() - wonAtReal, 2.0, 1.5 / 60);
    EXPECT_EQ(rt->time().timeScale(), 0);
    auto& gm = *Ostmere::GameManager::Instance();
    EXPECT_EQ(gm.WaveIndex(), 1);
    const double reward = card->reward;
    const double before = gm.PlayerMoney();
    EXPECT_GT(reward, 0);

    Ostmere::App::ScriptHooks hooks;
    hooks.findElement = [&](const std::string& name) -> std::optional<Engine::Vec2> {
        Engine::GameObject* element = Engine::FindUiElement(*rt, name);
        if (!element) return std::nullopt;
        return Engine::UiElementScreenCenter(*element);
    };
    std::ostringstream out, err;
    Ostmere::App::ScriptRunner runner(*rt, hooks, out);
    std::istringstream script("wait 4\nclick ClaimBtn\n");
    ASSERT_EQ(runner.Run(script, "scenario", err), 0) << err.str();

    // The shower pays while the battle stands still; the battle resumes when it has paid.
    while (rt->time().timeScale() == 0 && rt->time().unscaledTime() < 200)
        rt->Step();
    EXPECT_EQ(gm.PlayerMoney(), before + reward);
    rt->Step();
    rt->Step();
    EXPECT_FALSE(card->IsOpen() && card->canvasGroup->alpha >= 1);
    while (nextWaveAtGame < 0 && rt->time().unscaledTime() < 200)
        rt->Step();
    ASSERT_GE(nextWaveAtGame, 0);
    EXPECT_NEAR(nextWaveAtGame - wonAtGame, 3.0, 1.5 / 60);
    rt->Step();
    EXPECT_TRUE(Ostmere::UiHandler::OpenPanels(*rt).empty());

    rt.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace MatchTest
