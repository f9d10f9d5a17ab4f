// The three lessons in the whole game, played the way a player does: through the pointer, on what
// the hand points at, with the record looked at after every step and after a relaunch.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_runner.h"
#include "board/match_manager.h"
#include "board/merge_ui_handler.h"
#include "board/tower_ui.h"
#include "combat/army_base_manager.h"
#include "core/user_data/save_file.h"
#include "engine/core/file_util.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_find.h"
#include "support/game_fixture.h"
#include "tutorial/tutorial_manager.h"
#include "ui/ui_handler.h"

namespace GameTest {
namespace {

using Lesson = Ostmere::TutorialManager::Lesson;
using Ostmere::GameStates;
using Ostmere::UserData;

const std::vector<std::string> kAllMonsters = {"Ben",  "Bob",     "Bobo",  "Chip",    "Choon",
                                               "Gru",  "Holk",    "Jim",   "Neil",    "Pewe",
                                               "Piky", "Pranker", "Rambo", "Trashey", "Wuppy"};

class TutorialTest : public GameFixture {
  protected:
    // Starts the battle on `record` (a fresh one when nothing is saved yet).
    void StartBattle(const UserData* record = nullptr) {
        if (record) {
            ASSERT_TRUE(Pellum::GameUtility::SavePlayerData(*record, dir));
        }
        Launch();
        ASSERT_GE(RunUntilBattle(), 0);
        Frames(3);
    }
    // Lines of scripted play; the test fails on the first that cannot be carried out.
    void Play(const std::string& lines) {
        Ostmere::App::ScriptHooks hooks;
        hooks.findElement = [this](const std::string& name) -> std::optional<Engine::Vec2> {
            Engine::GameObject* element = Engine::FindUiElement(*rt, name);
            if (!element) return std::nullopt;
            return Engine::UiElementScreenCenter(*element);
        };
        std::ostringstream out, err;
        Ostmere::App::ScriptRunner runner(*rt, hooks, out);
        std::istringstream script(lines);
        ASSERT_EQ(runner.Run(script, "lesson", err), 0) << err.str();
    }
    // Does what the hand shows, as a player following it would.
    void FollowTheHand() {
        auto& p = Tm().pointing();
        Play("wait 1");  // the hole opens onto the control first
        ASSERT_TRUE(Tm().WaitsForPlayer());
        Play(p.motion == "tap" ? "click " + p.tap : "drag " + p.from + " " + p.to);
        Play("wait 1");
    }
    Ostmere::TutorialManager& Tm() { return *Ostmere::TutorialManager::Instance(); }
    UserData& Record() { return Manager().m_PlayerData; }
    bool Shown(const char* name) { return Engine::FindUiElement(*rt, name) != nullptr; }
    std::vector<std::string> Bench() {
        std::vector<std::string> out;
        for (const auto& t : Ostmere::MergeUiHandler::Instance()->currentTowerUis)
            if (t) out.push_back(t->towerName);
        return out;
    }
    std::string Analytics() { return Engine::ReadWholeFile(dir / "analytics.jsonl").value_or(""); }
    void ExpectFrozenIn(Lesson lesson) {
        EXPECT_EQ(Tm().CurrentLesson(), lesson);
        EXPECT_EQ(Manager().currentGameState, GameStates::Tutorial);
        EXPECT_EQ(rt->time().timeScale(), 0.0f);
    }
    void ExpectPlaying() {
        EXPECT_EQ(Tm().CurrentLesson(), Lesson::None);
        EXPECT_EQ(Manager().currentGameState, GameStates::Normal);
        EXPECT_FALSE(Tm().WaitsForPlayer());
    }
    static UserData PastMerge() {
        UserData r;
        r.isAgree = true;
        r.successTutorial = true;
        r.tutorialStep = 5;
        r.unlockedMonsters = kAllMonsters;
        return r;
    }
};

// From the consent to the end: what each step points at, the moves it refuses (the board only in
// step 3, the bench only in steps 2 and 4, nothing dropped outside the spotlight) and the record
// after the step.
TEST_F(TutorialTest, ANewPlayerIsTakenThroughTheMergeLesson) {
    StartBattle();
    ExpectFrozenIn(Lesson::Merge);
    EXPECT_FALSE(Tm().WaitsForPlayer()) << "the hand waits for the consent";
    for (const char* hidden : {"SettingBtn", "SellBtn", "ShopBtn", "SkillButton_Boom"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    Play("click PrivacyContinueBtn\nwait 2");
    ExpectFrozenIn(Lesson::Merge);

    struct Step {
        std::string motion, from, to;  // what the hand shows (a tap: `from` alone)
        std::vector<std::string> refused;
        int stepAfter;
        std::vector<std::string> benchAfter;
    };
    const std::vector<Step> steps = {
        {"tap", "BuyBtn", "", {"drag BenchSlot0 @0,0"}, 2, {"Tower_Lv1", "Tower_Lv1"}},
        {"swipe",
         "BenchSlot1",
         "BenchSlot0",
         {"drag @-1,0 @0,0", "drag BenchSlot0 @0,0", "drag BenchSlot1 BenchSlot3"},
         3,
         {"Tower_Lv2"}},
        {"swipe",
         "@-1,0",
         "@0,0",
         {"drag BenchSlot0 BenchSlot1", "drag @0,0 @0,1"},
         4,
         {"Tower_Lv2"}},
        {"swipe", "BenchSlot0", "@0,0", {"drag @0,0 @1,0", "drag BenchSlot0 BenchSlot5"}, 5, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.stepAfter - 1);
        const auto& p = Tm().pointing();
        EXPECT_EQ(p.motion, s.motion);
        EXPECT_EQ(s.motion == "tap" ? p.tap : p.from, s.from);
        if (s.motion == "swipe") {
            EXPECT_EQ(p.to, s.to);
        }
        for (const std::string& move : s.refused) {
            const UserData before = Record();
            Play(move + "\nwait 1");
            EXPECT_EQ(Record().towerNames, before.towerNames) << move;
            EXPECT_EQ(Record().tower_XBoard, before.tower_XBoard) << move;
            EXPECT_EQ(Record().towerUi_Indexs, before.towerUi_Indexs) << move;
            EXPECT_EQ(Record().tutorialStep, before.tutorialStep) << move;
        }

        FollowTheHand();
        EXPECT_EQ(Record().tutorialStep, s.stepAfter);
        EXPECT_EQ(Bench(), s.benchAfter);
    }
    EXPECT_EQ(Record().towerNames, (std::vector<std::string>{"Tower_Lv3"}));
    EXPECT_TRUE(Record().successTutorial);
    ExpectPlaying();
    EXPECT_EQ(rt->time().timeScale(), 1.0f);
    for (const char* back : {"SettingBtn", "SellBtn", "ShopBtn", "SkillButton_Boom"})
        EXPECT_TRUE(Shown(back)) << back;
    EXPECT_NE(Analytics().find(
                  R"("event":"Completed_merge_tutorial","params":{"Merge_Tutorial":"Success"})"),
              std::string::npos);
}

TEST_F(TutorialTest, QuittingAtTheBoardStepComesBackToIt) {
    StartBattle();
    Play("click PrivacyContinueBtn\nwait 2");
    FollowTheHand();  // buy
    FollowTheHand();  // merge on the bench
    ASSERT_EQ(Record().tutorialStep, 3);
    Play("frames 2\nquit");

    StartBattle();
    ExpectFrozenIn(Lesson::Merge);
    EXPECT_EQ(Record().tutorialStep, 3);
    EXPECT_TRUE(Tm().WaitsForPlayer()) << "the hand is out at once";
    EXPECT_EQ(Tm().pointing().from, "@-1,0");
    EXPECT_FALSE(Shown("SettingBtn"));
    EXPECT_FALSE(Shown("SellBtn"));
    FollowTheHand();
    EXPECT_EQ(Record().tutorialStep, 4);
}

TEST_F(TutorialTest, NoLessonStartsForARecordAtAnotherLevelOrWave) {
    struct Place {
        int game, wave;
    };
    for (Place at : {Place{2, 0}, Place{1, 1}, Place{3, 4}}) {
        SCOPED_TRACE(testing::Message() << at.game << "/" << at.wave);
        rt.reset();
        UserData r;
        r.isAgree = true;
        r.successAutoSpawnTutorial = true;  // its own lesson is at level 1's second wave
        r.unlockedMonsters = kAllMonsters;
        r.gameIndex = r.maxGameIndex = at.game;
        r.waveIndex = r.maxWaveIndex = at.wave;
        StartBattle(&r);
        Play("wait 2");
        ExpectPlaying();
        EXPECT_EQ(Record().tutorialStep, 1);
        EXPECT_TRUE(Shown("SettingBtn"));
        EXPECT_EQ(rt->time().timeScale(), 1.0f);
    }
}

// One blow from above 90 to nothing: the lesson starts, finds the wave lost and steps aside, so the
// lose card reloads a battle in the `Normal` state, where the lesson can start again.
TEST_F(TutorialTest, TheUpgradeLessonLeavesCleanlyWhenTheSameBlowLosesTheWave) {
    UserData r = PastMerge();
    r.successAutoSpawnTutorial = true;
    r.gameIndex = r.maxGameIndex = 2;
    r.playerMoney = 1000;  // the upgrade could be paid: only the lost wave stops the lesson
    StartBattle(&r);
    Play("wait 2");
    auto& base = *Ostmere::ArmyBaseManager::Instance();
    base.SetArmyBaseHealth(95);
    base.TakeDamege(500, {0, 3, 0});
    EXPECT_EQ(Tm().CurrentLesson(), Lesson::UpgradeBase);
    Play("wait 0.6");
    ExpectPlaying();
    EXPECT_TRUE(Tm().pointing().holes[0].empty());
    EXPECT_FALSE(Record().successUpgradeBaseTutorial);

    while (Ostmere::UiHandler::OpenPanelNames(*rt) !=
               std::vector<std::string>{"GameLoseUIHandler"} &&
           rt->time().unscaledTime() < 60)
        rt->Step();
    Play("wait 4\nclick ClaimBtn");
    auto fallen = [] {
        auto* b = Ostmere::ArmyBaseManager::Instance();
        return !b || b->armyBaseIsDestroyed;
    };
    const double claimedAt = rt->time().unscaledTime();
    while ((fallen() || rt->activeSceneName() != "MainScene") &&
           rt->time().unscaledTime() - claimedAt < 30)
        rt->Step();
    ASSERT_FALSE(fallen()) << "the battle was not reloaded";
    Play("wait 1");
    EXPECT_EQ(Manager().currentGameState, GameStates::Normal);
    EXPECT_EQ(rt->time().timeScale(), 1.0f);
    auto& again = *Ostmere::ArmyBaseManager::Instance();
    again.SetArmyBaseHealth(120);
    again.TakeDamege(40, {0, 3, 0});
    Play("wait 0.6");
    ExpectFrozenIn(Lesson::UpgradeBase);
    EXPECT_EQ(Tm().pointing().tap, "UpgradeBtn");
}

TEST_F(TutorialTest, TheUpgradeLessonEndsWithThePaidUpgrade) {
    UserData r = PastMerge();
    r.successAutoSpawnTutorial = true;
    r.gameIndex = r.maxGameIndex = 2;
    r.playerMoney = 1000;
    StartBattle(&r);
    Play("wait 2");
    auto& base = *Ostmere::ArmyBaseManager::Instance();
    base.SetArmyBaseHealth(120);
    base.TakeDamege(40, {0, 3, 0});
    Play("wait 0.6");
    ExpectFrozenIn(Lesson::UpgradeBase);
    EXPECT_EQ(Tm().pointing().holes[1], "FollowHealthBar");
    FollowTheHand();
    ExpectPlaying();
    EXPECT_EQ(rt->time().timeScale(), 1.0f);
    EXPECT_TRUE(Record().successUpgradeBaseTutorial);
    EXPECT_EQ(Record().armyBaseName, "ArmyBase_Lv2");
    EXPECT_NE(Analytics().find(R"("event":"Pass_tutorial","params":{"UpgradeBase":"Success"})"),
              std::string::npos);
}

// The box lesson comes back at every start of level 1's second wave until it is done once.
TEST_F(TutorialTest, TheBoxLessonRepeatsAtLevelOnesSecondWaveUntilDone) {
    UserData r = PastMerge();
    r.waveIndex = r.maxWaveIndex = 1;
    StartBattle(&r);
    Play("wait 1");
    ExpectFrozenIn(Lesson::AutoSpawn);
    EXPECT_EQ(Tm().pointing().tap, "BoxBtn");
    Play("quit");

    StartBattle();
    Play("wait 1");
    ExpectFrozenIn(Lesson::AutoSpawn);
    FollowTheHand();
    ExpectFrozenIn(Lesson::AutoSpawn);
    EXPECT_EQ(Tm().pointing().tap, "GetStartBtn");
    FollowTheHand();
    ExpectPlaying();
    EXPECT_EQ(rt->time().timeScale(), 1.0f);
    EXPECT_TRUE(Record().successAutoSpawnTutorial);
    Play("quit");

    StartBattle();
    Play("wait 1");
    ExpectPlaying();
}

}  // namespace
}  // namespace GameTest
