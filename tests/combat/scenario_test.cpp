// Whole waves, headless, in the real battle scene: a strong board wins wave 0 of level 1; an
// empty one loses the base.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/army_base_manager.h"
#include "combat/enemy_creater.h"
#include "core/event_manager.h"
#include "scenes/scene_registry.h"
#include "support/game_runtime_fixture.h"

namespace CombatTest {
namespace {

class BattleScenario : public TestSupport::GameRuntimeTest {
  protected:
    int completed = 0, failed = 0;
    std::vector<Engine::Connection> listening;

    void Play(const std::vector<std::pair<std::string, std::pair<int, int>>>& towers) {
        StartRuntime();
        AddRecordKeeper().gameObject().SetKeepAlive(true);
        auto& rec = Record();
        rec.gameIndex = 1;
        rec.waveIndex = 0;
        rec.isAgree = true;  // no consent panel over the fight
        TestSupport::PastTheLessons(rec);
        // Before the upgrade lesson no half-health offer pauses the fall; the lesson itself steps
        // aside, as nothing could pay for an upgrade here.
        rec.successUpgradeBaseTutorial = false;
        rec.towerNames.clear();
        rec.tower_XBoard.clear();
        rec.tower_YBoard.clear();
        rec.towerUiNames.clear();
        rec.towerUi_Indexs.clear();
        // Every monster met already: no new-monster preview pauses the wave.
        rec.unlockedMonsters = {"Ben",  "Bob",     "Bobo",  "Chip",    "Choon",
                                "Gru",  "Holk",    "Jim",   "Neil",    "Pewe",
                                "Piky", "Pranker", "Rambo", "Trashey", "Wuppy"};
        for (auto& [name, cell] : towers) {
            rec.towerNames.push_back(name);
            rec.tower_XBoard.push_back(cell.first);
            rec.tower_YBoard.push_back(cell.second);
            // Owned before: a new-turret preview would pause the battle.
            if (std::find(rec.purchasedTower.begin(), rec.purchasedTower.end(), name) ==
                rec.purchasedTower.end())
                rec.purchasedTower.push_back(name);
        }
        listening.push_back(
            Ostmere::EventManager::OnWaveComplete().Connect([this] { ++completed; }));
        listening.push_back(Ostmere::EventManager::OnWaveFaile().Connect([this] { ++failed; }));
        Ostmere::Scenes::BuildBattleScene(*rt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }
    void TearDown() override { rt.reset(); }
};

TEST_F(BattleScenario, AStrongBoardWinsTheFirstWave) {
    std::vector<std::pair<std::string, std::pair<int, int>>> board;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            board.push_back({"Tower_Lv8", {x, y}});
    Play(board);
    for (int i = 0; i < 120 && completed == 0; ++i)
        Seconds(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(gm->WaveIndex(), 1);
    EXPECT_GT(gm->PlayerMoney(), 0);
    EXPECT_FALSE(Ostmere::ArmyBaseManager::Instance()->armyBaseIsDestroyed);
}

TEST_F(BattleScenario, AnEmptyBoardLosesTheBaseOnce) {
    Play({});
    for (int i = 0; i < 240 && failed == 0; ++i)
        Seconds(0.5f);
    EXPECT_EQ(failed, 1);
    Seconds(5);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(gm->WaveIndex(), 0);
    EXPECT_TRUE(Ostmere::ArmyBaseManager::Instance()->armyBaseIsDestroyed);
}

}  // namespace
}  // namespace CombatTest
