// The whole game, headless: every sender of a quest message reaches the quest manager by its
// route; kills complete a "KillEnemy" quest whose claim flies a charge to the bomb button; and a
// quest completed before a restart is claimable again at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include <fmt/format.h>

#include "app/game_app.h"
#include "app/script/script_runner.h"
#include "board/match_manager.h"
#include "combat/enemy_controller.h"
#include "combat/enemy_creater.h"
#include "combat/tower_controller.h"
#include "core/game_manager/game_manager.h"
#include "core/user_data/save_file.h"
#include "engine/core/prefs.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_find.h"
#include "quest_fixture.h"
#include "quests/quest_ui.h"
#include "skills/skill_button.h"

namespace QuestTest {
namespace {

using Ostmere::QuestValueUpdateType;

// A game played from `record` in a folder of this process, on the battle scene once it is up.
class QuestGame {
  public:
    // The record is saved before the game is created, because the game loads it from this folder.
    // The process id in the folder name keeps test processes that run at the same time apart, and
    // anything left under the same name is deleted first. The record is taken by value, so the
    // flags set here do not reach the caller's copy.
    QuestGame(const std::string& name, Ostmere::UserData record)
        : dir_(std::filesystem::temp_directory_path() /
               ("ostmere-quests-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        record.isAgree = true;
        record.successTutorial = true;
        record.successUpgradeBaseTutorial = true;
        record.successAutoSpawnTutorial = true;
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(Pellum::GameUtility::SavePlayerData(record, dir_));
        Ostmere::App::AppOptions o;
        o.dataFolder = dir_;
        o.resourceRoot = OSTMERE_SOURCE_ROOT;
        o.headless = true;
        o.quietLog = true;
        rt = Ostmere::App::CreateGame(o);
        // Up once the strip has started (it takes the record then).
        StepUntil(
            [this] {
                Engine::GameObject* strip = Engine::FindUiElement(*rt, "QuestStrip");
                auto* ui = strip ? strip->GetComponent<Ostmere::QuestUi>() : nullptr;
                return ui && ui->userData;
            },
            30);
    }
    // The runtime is destroyed by hand because members outlive the destructor's body: without the
    // reset, the game would still be running while its folder is deleted.
    ~QuestGame() {
        rt.reset();
        std::filesystem::remove_all(dir_);
    }

    // Steps the game until the condition holds or the given span of unscaled game time has passed;
    // the wall clock plays no part. The condition is tested before the first step, so one that
    // already holds costs no frame, and again at the end, so one met by the last step still
    // counts. It can run twice in a row without a step between, so it should have no side effects.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const double end = rt->time().unscaledTime() + seconds;
        while (!done() && rt->time().unscaledTime() < end)
            rt->Step();
        return done();
    }
    // The condition is never true, so the time limit alone ends the loop. The last step may run
    // slightly past it.
    void Seconds(double s) {
        StepUntil([] { return false; }, s);
    }
    // Plays a script against the running game and returns the runner's code, 0 for success, with
    // its error text in err. Element names in the script are resolved through the hook to the
    // centre of the element on screen; a name that is not found gives no position.
    int Run(const std::string& script, std::string& err) {
        Ostmere::App::ScriptHooks hooks;
        hooks.findElement = [this](const std::string& n) -> std::optional<Engine::Vec2> {
            Engine::GameObject* element = Engine::FindUiElement(*rt, n);
            if (!element) return std::nullopt;
            return Engine::UiElementScreenCenter(*element);
        };
        std::ostringstream out, errs;
        Ostmere::App::ScriptRunner runner(*rt, hooks, out);
        std::istringstream in(script);
        const int code = runner.Run(in, "scenario", errs);
        err = errs.str();
        return code;
    }
    Ostmere::UserData& Record() { return Ostmere::GameManager::Instance()->m_PlayerData; }
    // Puts a one-quest list in place of the designer's.
    void Probe(std::unique_ptr<Ostmere::SimpleQuestSO> quest) {
        // The list owns its quests and currentQuest merely points into it, so clearing the list
        // ends the old quest and the pointer must be set again before the game steps. The quest is
        // put in place without being given, so the stored values stay as they are.
        auto* qm = Ostmere::QuestManager::Instance();
        qm->simpleQuestSOs.clear();
        qm->simpleQuestSOs.push_back(std::move(quest));
        qm->currentQuest = qm->simpleQuestSOs.front().get();
        Record().currentQuestId = 0;
    }

    std::unique_ptr<Engine::Runtime> rt;

  private:
    std::filesystem::path dir_;
};

TEST(QuestSenders, EachMessageArrivesByItsRoute) {
    // The amount is what one send carries. The type decides whether the test expects it added to
    // the stored value or put in its place.
    struct Case {
        const char* key;
        bool systemRoute;
        QuestValueUpdateType type;
        double amount;
        std::function<void(QuestGame&)> send;
    };
    const Case cases[] = {
        {"GiveCoin", false, QuestValueUpdateType::ModifyByMessageValue, 50,
         [](QuestGame&) {
             // With 7 stored beforehand the result must be 7 + 50 = 57. If spending were reported
             // too, it would be 37.
             auto* gm = Ostmere::GameManager::Instance();
             gm->SetPlayerMoney(gm->PlayerMoney() + 50);
             gm->SetPlayerMoney(gm->PlayerMoney() - 20);  // spending sends nothing
         }},
        {"KillEnemy", false, QuestValueUpdateType::ModifyByMessageValue, 1,
         [](QuestGame& g) {
             auto* spawner = Ostmere::EnemyCreater::Instance();
             // Waits for the wave to bring its first enemy. A failed ASSERT in here leaves just
             // this lambda, and the checks after the send still run.
             ASSERT_TRUE(g.StepUntil([&] { return !spawner->GetAllEnemyAlive().empty(); }, 20));
             auto* enemy = spawner->GetAllEnemyAlive().front();
             // Damage equal to the remaining health kills in one hit, which gives the single kill
             // the case expects.
             enemy->TakeDamege(enemy->health);
         }},
        {"MergeTurret", false, QuestValueUpdateType::ModifyByMessageValue, 1,
         [](QuestGame& g) {
             // Needs exactly two towers on the board. Dragging the first onto the second, by their
             // world positions, goes through the real input path, and the two extra frames let the
             // drop take effect.
             auto& towers = Ostmere::MatchManager::Instance()->currentTowers;
             ASSERT_EQ(towers.size(), 2u);
             const Engine::Vec3 a = towers[0]->transform().position();
             const Engine::Vec3 b = towers[1]->transform().position();
             std::string err;
             ASSERT_EQ(
                 g.Run(fmt::format("world drag {} {} {} {}\nframes 2\n", a.x, a.y, b.x, b.y), err),
                 0)
                 << err;
         }},
        {"CompleteLevel", true, QuestValueUpdateType::SetToMessageValue, 3,
         [](QuestGame& g) {
             // Wave indices start at 0, so index 2 is sent as 3. Calling the handler directly
             // saves playing the wave to its end.
             g.Record().waveIndex = 2;  // the third wave of the first level, at the frontier
             g.Record().maxWaveIndex = 2;
             Ostmere::EnemyCreater::Instance()->QuestMessageHandler();
         }},
        {"HighestTurretLevel", true, QuestValueUpdateType::SetToMessageValue, 9,
         [](QuestGame&) { Ostmere::MatchManager::Instance()->CreateTower("Tower_Lv9", 1, 1); }},
    };
    for (const auto& c : cases) {
        // A new game is started for both variants of a case, so nothing stored by one send can be
        // mistaken for the result of another.
        for (bool questHasKey : {true, false}) {
            SCOPED_TRACE(std::string(c.key) + (questHasKey ? " to a quest counting it"
                                                           : " to a quest counting another key"));
            Ostmere::UserData record;
            record.highestLevel = 2;
            QuestGame game(c.key, record);
            const char* other = std::string(c.key) == "MergeTurret" ? "GiveCoin" : "MergeTurret";
            // The target of 1000 is far above what a send can reach, so the probe quest does not
            // complete during the test.
            game.Probe(MakeQuest<Ostmere::SimpleQuestSO_Cumulative>(
                "probe", {{questHasKey ? c.key : other, 1000}}));
            auto& values = game.Record().questValue;
            // Starting the game may already have stored this key, and the absence check below
            // would then fail for the wrong reason. The seed of 7 makes the two update types
            // differ: a modify of 1 gives 8, a set of 3 gives 3.
            values.Remove(c.key);
            if (questHasKey) values.Add(c.key, 7);
            c.send(game);
            const double* stored = values.Find(c.key);
            if (questHasKey) {
                ASSERT_NE(stored, nullptr);
                EXPECT_EQ(*stored, c.type == QuestValueUpdateType::SetToMessageValue
                                       ? c.amount
                                       : 7 + c.amount);
            } else if (c.systemRoute) {
                ASSERT_NE(stored, nullptr) << "kept for later quests";
                EXPECT_EQ(*stored, c.amount);
            } else {
                EXPECT_EQ(stored, nullptr) << "dropped: the current quest does not count it";
            }
        }
    }
}

TEST(QuestScenario, KillsCompleteTheQuestAndItsClaimFliesAChargeToTheBomb) {
    Ostmere::UserData record;
    record.towerNames = {"Tower_Lv12", "Tower_Lv12"};
    // Kinds and monsters already met: no new-unit preview pauses the wave.
    for (int lv = 4; lv <= 12; ++lv)
        record.purchasedTower.push_back("Tower_Lv" + std::to_string(lv));
    record.unlockedMonsters = {"Ben",  "Bob",  "Bobo", "Chip",    "Choon", "Gru",     "Holk", "Jim",
                               "Neil", "Pewe", "Piky", "Pranker", "Rambo", "Trashey", "Wuppy"};
    // Leaves two kills to make, so the quest is completed by real kills in the wave and not by the
    // stored count.
    record.questValue.Add("KillEnemy", 8);  // the first quest asks for 10
    QuestGame game("claim", record);
    auto* qm = Ostmere::QuestManager::Instance();
    // The rest of the test relies on the designer's first quest counting kills, so a reordered
    // list fails here with a clear cause.
    ASSERT_EQ(qm->currentQuest->questValues.front().valueKey, "KillEnemy");
    EXPECT_EQ(qm->rewardType, Ostmere::RewardType::BoomSkill);
    auto* strip = Engine::FindUiElement(*game.rt, "QuestStrip")->GetComponent<Ostmere::QuestUi>();
    EXPECT_FALSE(strip->canGive);
    EXPECT_EQ(strip->giveQuest_per->text, "8/10");

    ASSERT_TRUE(game.StepUntil([&] { return strip->canGive; }, 60)) << "no two kills in a minute";
    EXPECT_EQ(strip->giveQuest_per->text, "10/10");
    // Completing the quest has already written this preference, before any claim.
    EXPECT_EQ(game.rt->prefs().GetInt("FirstQuestSuccess"), 1);

    auto* bomb = Engine::FindUiElement(*game.rt, "SkillButton_Boom")
                     ->GetComponent<Ostmere::SkillButton_Boom>();
    // Read before the click, so the test does not depend on how many charges a new record holds.
    const int before = game.Record().numBoomSkill;
    std::string err;
    ASSERT_EQ(game.Run("click QuestClaimBtn\n", err), 0) << err;
    EXPECT_EQ(game.Record().numBoomSkill, before) << "counted on arrival, not at the claim";
    // The next quest is current as soon as the claim is made, while the charge is still on its way
    // to the button.
    EXPECT_EQ(game.Record().currentQuestId, 1);
    EXPECT_FALSE(strip->canGive);
    // The animation takes 0.3 + 0.6 = 0.9 s, which leaves 0.1 s to spare. The wait counts unscaled
    // time, so it matches only while the game runs at normal speed.
    game.Seconds(1.0);  // swell 0.3 s and flight 0.6 s of game time
    EXPECT_EQ(game.Record().numBoomSkill, before + 1);
    EXPECT_EQ(bomb->amountTxt->text, std::to_string(before + 1));
}

// No message is sent here: 12 stored kills against a target of 10 must make the strip claimable
// from the loaded record alone.
TEST(QuestScenario, AQuestCompletedBeforeARestartIsClaimableAtOnce) {
    Ostmere::UserData record;
    record.questValue.Add("KillEnemy", 12);
    // Differs from a new record's first reward, BoomSkill, so the last check proves that the
    // reward was read from the save and not drawn or defaulted.
    record.currentRewardType = "FreezeSkill";
    QuestGame game("restart", record);
    auto* strip = Engine::FindUiElement(*game.rt, "QuestStrip")->GetComponent<Ostmere::QuestUi>();
    EXPECT_TRUE(strip->canGive);
    EXPECT_EQ(strip->giveQuest_per->text, "12/10") << "shown as stored, past the target";
    EXPECT_EQ(strip->questSuccess_Reward->text, "+1");
    EXPECT_EQ(Ostmere::QuestManager::Instance()->rewardType, Ostmere::RewardType::FreezeSkill);
}

}  // namespace
}  // namespace QuestTest
