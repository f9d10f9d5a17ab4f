// The base-upgrade button and its offer, and the four reward offers, in the real battle scene.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/board_links.h"
#include "board/box_btn.h"
#include "board/buy_btn.h"
#include "board/match_manager.h"
#include "board/merge_ui_handler.h"
#include "board/tower_ui.h"
#include "combat/army_base_manager.h"
#include "core/event_manager.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_find.h"
#include "offer_fixture.h"
#include "skills/skill_button.h"
#include "support/event_test_access.h"
#include "ui/balloon_offer.h"
#include "ui/game_play_ui_controller.h"
#include "ui/reward_offers.h"
#include "ui/ui_action.h"
#include "ui/upgrade_base.h"

namespace MatchTest {
namespace {

using Ostmere::ArmyBaseManager;
using Ostmere::UpgradeBaseUIHandler;
using Ostmere::UpgradeBtn;

// Looks the button up in the scene that is loaded now. Build loads a new scene, so a reference
// taken before it must not be used afterwards; the tests ask again after each Build.
UpgradeBtn& Button(Engine::Runtime& rt) {
    return *Engine::FindUiElement(rt, "UpgradeBtn")->GetComponent<UpgradeBtn>();
}
ArmyBaseManager& Base() {
    return *ArmyBaseManager::Instance();
}
int BaseLevel() {
    return Base().currentArmyBase->level;
}

// Adds nothing to OfferFixture; it gives the base-upgrade cases a suite name of their own.
class UpgradeTest : public OfferFixture {};

// Each row fixes the record and the ad state, loads the scene, compares the button as it first
// shows, presses it, then compares the outcome in level, money, offer panel and banner.
TEST_F(UpgradeTest, TheButtonFollowsMoneyAndAdsAndThePressPaysOrOffers) {
    struct Case {
        const char* what;
        const char* base;
        double money;
        // Whether a rewarded ad is ready; it is copied into adReady, which the fixture's ad link
        // reads at the moment it is asked.
        bool ad;
        // the button before the press
        bool gray, byAds, ping;
        const char* priceText;
        // after the press
        int level;
        double moneyAfter;
        bool panel;
        // Text of the banner after the press; an empty string means that no banner is showing.
        const char* banner;
    };
    // The first upgrade costs 200, so 200 and 199 lie on either side of the limit. One short leads
    // to the offer if an ad is ready and to the banner if not. At level 35 there is no next level:
    // the price reads 0, and the press changes neither level nor money.
    const Case cases[] = {
        {"exactly the price", "ArmyBase_Lv1", 200, false, false, false, true, "200", 2, 0, false,
         ""},
        {"short, ad ready", "ArmyBase_Lv1", 199, true, true, true, false, "200", 1, 199, true, ""},
        {"short, no ad", "ArmyBase_Lv1", 199, false, true, false, false, "200", 1, 199, false,
         "Not enough money"},
        {"last level", "ArmyBase_Lv35", 5, true, false, false, true, "0", 35, 5, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record and adReady are set before Build, because the new scene takes its starting
        // state from them.
        Record().armyBaseName = c.base;
        Record().playerMoney = c.money;
        adReady = c.ad;
        Build();
        UpgradeBtn& b = Button(*rt);
        EXPECT_EQ(b.grayScale->activeSelf(), c.gray);
        EXPECT_EQ(b.byAds->activeSelf(), c.byAds);
        EXPECT_EQ(b.ping->gameObject().activeSelf(), c.ping);
        EXPECT_EQ(b.priceTxt->text, c.priceText);
        b.SpawnBtn();
        b.ShowPopupWith10Per();  // offers only with a next level and an ad
        Frames(2);
        EXPECT_EQ(BaseLevel(), c.level);
        EXPECT_EQ(Record().playerMoney, c.moneyAfter);
        EXPECT_EQ(Open<UpgradeBaseUIHandler>() != nullptr, c.panel);
        EXPECT_EQ(Ostmere::GamePlayUIController::Instance()->showLogUI.VisibleText(), c.banner);
        // Just the paid row reaches level 2. The base then stands at its full new health of 900,
        // the new name is in the record, and the button has moved on to the next price, 800.
        if (c.level == 2) {
            EXPECT_EQ(Base().ArmyBaseHealth(), 900);
            EXPECT_EQ(Base().maxHealth, 900);
            EXPECT_EQ(Record().armyBaseName, "ArmyBase_Lv2");
            EXPECT_EQ(b.levelTxt->text, "Lv.2");
            EXPECT_EQ(b.priceTxt->text, "800");
        }
    }
}

TEST_F(UpgradeTest, AnAdBecomingReadyShowsTheBadgeWithoutAPress) {
    Record().playerMoney = 10;
    adReady = false;
    Build();
    UpgradeBtn& b = Button(*rt);
    EXPECT_FALSE(b.byAds->activeSelf());
    adReady = true;
    // Raises the signal by hand, since changing adReady tells nobody. Money of 10 is still below
    // the price, so the badge appears while the button stays grey.
    Ostmere::BoardLinks::Current().onRewardAdsLoaded.Raise();
    EXPECT_TRUE(b.byAds->activeSelf());
    EXPECT_TRUE(b.grayScale->activeSelf());
    // Money arriving while the offer is open refreshes the button underneath at once.
    b.SpawnBtn();
    // Goes through the manager instead of writing to the record, as the button has to react with
    // no press and no reload. 500 covers the price of 200.
    gm->SetPlayerMoney(500);
    EXPECT_FALSE(b.grayScale->activeSelf());
    EXPECT_TRUE(b.ping->gameObject().activeSelf());
}

// Both answers are given back to back in the same frame, in either order, so the second one
// arrives before the panel has had time to close.
TEST_F(UpgradeTest, OnlyTheFirstAnswerOfTheOfferCounts) {
    for (bool declineFirst : {true, false}) {
        SCOPED_TRACE(declineFirst ? "decline, then the ad" : "the ad, then decline");
        Record().armyBaseName = "ArmyBase_Lv1";
        Record().playerMoney = 0;
        // The fixture's lists outlive a pass of the loop, so they are emptied to hold just this
        // pass's ads and events.
        placements.clear();
        events.clear();
        Build();
        Button(*rt).SpawnBtn();
        auto* panel = Open<UpgradeBaseUIHandler>();
        ASSERT_NE(panel, nullptr);
        // Seconds counts real time, so the wait ends even if the open offer holds game time still.
        Seconds(3);  // both buttons have popped in
        EXPECT_EQ(State(panel->claimx2Btn.Get()), "shown");
        EXPECT_EQ(State(panel->claimBtn.Get()), "shown");
        EXPECT_EQ(panel->currentLevelTxt->text, "1");
        EXPECT_EQ(panel->nextLevelTxt->text, "2");
        if (declineFirst) {
            panel->NoThankBtn();
            panel->Claimx2Btn();
        } else {
            panel->Claimx2Btn();
            panel->NoThankBtn();
        }
        Seconds(1);
        // Declining first leaves level 1 with no ad asked for; claiming first shows one ad and
        // gives level 2. Either way the panel is gone and game time runs at normal speed again.
        EXPECT_EQ(BaseLevel(), declineFirst ? 1 : 2);
        EXPECT_EQ(placements.size(), declineFirst ? 0u : 1u);
        EXPECT_TRUE(OpenNames().empty());
        EXPECT_EQ(rt->time().timeScale(), 1);
        if (!declineFirst) {
            EXPECT_EQ(placements[0], "OnUpgradeBase");
            EXPECT_EQ(events,
                      (std::vector<std::string>{"upgrade_reward_click:UpgradeReward=Click",
                                                "Done_upgrade_reward:DoneUpgradeReward=Success"}));
            EXPECT_EQ(Button(*rt).levelTxt->text, "Lv.2");
        }
    }
}

TEST_F(UpgradeTest, AnAdClosedEarlyUpgradesNothingAndTheOfferStaysOpen) {
    Record().playerMoney = 0;
    // The fixture's ad link still notes the placement but does not call the success callback,
    // which is how an ad closed early looks to the game.
    watchToEnd = false;
    Build();
    Button(*rt).SpawnBtn();
    auto* panel = Open<UpgradeBaseUIHandler>();
    ASSERT_NE(panel, nullptr);
    panel->Claimx2Btn();
    Seconds(1);
    EXPECT_EQ(BaseLevel(), 1);
    // Compares the pointer, so a closed offer replaced by a new one would not pass. The same panel
    // must also accept a second press.
    EXPECT_EQ(Open<UpgradeBaseUIHandler>(), panel);
    watchToEnd = true;
    panel->Claimx2Btn();  // pressed again, watched this time
    Seconds(1);
    EXPECT_EQ(BaseLevel(), 2);
}

TEST_F(UpgradeTest, APressWhileTheWaveIsOverKeepsTheMoney) {
    Record().playerMoney = 1000;
    Build();
    // The flag is set by hand to stand for a finished wave. The same press is repeated with it
    // cleared, which shows that the flag alone held the upgrade back: 1000 less 200 leaves 800.
    Ostmere::MatchManager::Instance()->matchEnd = true;
    Button(*rt).SpawnBtn();
    EXPECT_EQ(BaseLevel(), 1);
    EXPECT_EQ(Record().playerMoney, 1000);
    Ostmere::MatchManager::Instance()->matchEnd = false;
    Button(*rt).SpawnBtn();
    EXPECT_EQ(BaseLevel(), 2);
    EXPECT_EQ(Record().playerMoney, 800);
}

TEST_F(UpgradeTest, BeforeTheLessonTheButtonWaitsOutOfViewAndSlidesInWhenItStarts) {
    // The fixture marks this lesson as done, so it is undone here before the scene is built.
    Record().successUpgradeBaseTutorial = false;
    Record().playerMoney = 500;
    Build();
    UpgradeBtn& b = Button(*rt);
    const Engine::Vec2 in = b.uiAction->inPos;
    // inPos is the resting place in view; more than 100 to the left of it counts as waiting
    // outside.
    EXPECT_LT(b.transform().localPosition().x, in.x - 100);
    // Until the tutorial brings its own lesson, the base falling to 90 health starts it.
    Base().TakeDamege(Base().ArmyBaseHealth() - 90, {0, 3, 0});
    Seconds(0.6);
    EXPECT_NEAR(b.transform().localPosition().x, in.x, 0.5);
    b.SpawnBtn();
    EXPECT_TRUE(Record().successUpgradeBaseTutorial);  // the lesson's goal is reached
}

// ---- reward offers ----

class OffersTest : public OfferFixture {};

// With no money, pressing the buy button opens the offer. The claim is measured as the change in
// the number of towers of the offered level on the bench.
TEST_F(OffersTest, TheTurretOfferGivesUpToFourOfTheBuyLevelUntilTheBenchIsFull) {
    struct Case {
        int highest;
        int freeSlots;
        int level;
        int made;
    };
    // The expected levels fit the highest level less five, held at one or more: 9 gives 4, while 6
    // and below give 1. The last row leaves two free slots, so two towers are made instead of
    // four.
    const Case cases[] = {{1, 8, 1, 4}, {2, 8, 1, 4}, {3, 8, 1, 4}, {4, 8, 1, 4},
                          {5, 8, 1, 4}, {6, 8, 1, 4}, {9, 8, 4, 4}, {2, 2, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "highest " << c.highest << ", free " << c.freeSlots);
        Record().highestLevel = c.highest;
        Record().towerUiNames.clear();
        Record().towerUi_Indexs.clear();
        // Fills the bench from slot 0 upwards; with 2 free slots, indexes 0 to 5 are taken. Names
        // and indexes are parallel lists and must grow together.
        for (int i = 0; i < 8 - c.freeSlots; ++i) {
            Record().towerUiNames.push_back("Tower_Lv1");
            Record().towerUi_Indexs.push_back(i);
        }
        Record().playerMoney = 0;
        placements.clear();
        events.clear();
        Build();
        auto& bench = *Ostmere::MergeUiHandler::Instance();
        // Counts towers by name, passing over empty slots, which hold null.
        auto count = [&bench](const std::string& name) {
            int n = 0;
            for (auto& t : bench.currentTowerUis)
                if (t && t->towerName == name) ++n;
            return n;
        };
        // Taken before the claim because the bench may already hold towers of that level: in the
        // last row six stand there first, and two more make eight.
        const int before = count("Tower_Lv" + std::to_string(c.level));
        Engine::FindUiElement(*rt, "BuyBtn")->GetComponent<Ostmere::BuyBtn>()->SpawnBtn();
        auto* panel = Open<Ostmere::VipRewardUIHandler>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->lv, c.level);
        EXPECT_EQ(panel->levelTxt->text, "Lv." + std::to_string(c.level));
        panel->Claimx2Btn();
        Frames(2);
        EXPECT_EQ(count("Tower_Lv" + std::to_string(c.level)) - before, c.made);
        EXPECT_EQ(placements, std::vector<std::string>{"OnBuyTurretInMain"});
        EXPECT_EQ(events, (std::vector<std::string>{"buy_reward_click:BuyReward=Click",
                                                    "Done_buy_reward:DoneBuyReward=Success"}));
    }
}

// The balloon alone on a canvas, told of wave starts by the test.
class BalloonTest : public MatchFixture {
  protected:
    // Builds the canvas, the balloon's outer rect and its inner button by hand, and sets the
    // references before the first frame runs so that the balloon finds them there.
    BalloonTest() {
        auto& canvas = rt->CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        auto& obj = Ostmere::Kit::UiNode(*rt, "RewardBtnRect", &canvas, {.size = {150, 236}});
        balloon = &obj.AddComponent<Ostmere::RewardBtn>();
        auto& inner = Ostmere::Kit::UiNode(*rt, "RewardBtn", &obj, {.size = {150, 236}});
        balloon->rect = Engine::RectOf(obj).SelfRef<Engine::RectTransform>();
        balloon->btnRect = Engine::RectOf(inner).SelfRef<Engine::RectTransform>();
        balloon->canvasRect = Engine::RectOf(canvas).SelfRef<Engine::RectTransform>();
        Frames(1);
    }
    // Passes the wave index with the event and leaves the record's own wave index alone; the level
    // is read from the record, which the tests set first.
    void WaveStarts(int wave) {
        Engine::EventTestAccess::Raise(Ostmere::EventManager::OnStartNewWave(), wave, 10);
    }
    // Game seconds from now.
    void GameSeconds(double s) {
        // The small allowance keeps rounding in the summed frame times from costing an extra
        // frame. The loop waits on game time, so it must not be called while the time scale is 0.
        const double end = rt->time().time() + s - 1e-6;
        while (rt->time().time() < end)
            rt->Step();
    }
    float X() { return balloon->rect->anchoredPosition().x; }
    Ostmere::RewardBtn* balloon = nullptr;
};

// Wave indexes count from 0, so index 3 in the first level is the fourth wave.
TEST_F(BalloonTest, ItFliesFromTheFourthWaveOfTheFirstLevelOnAndAnyWaveLater) {
    struct Case {
        int gameIndex, waveIndex;
        bool flies;
    };
    for (const Case& c :
         {Case{1, 0, false}, Case{1, 2, false}, Case{1, 3, true}, Case{2, 0, true}}) {
        Record().gameIndex = c.gameIndex;
        // Puts the balloon back to its state before a flight: flag, running routine, tween and
        // position. Without this, the flight of the third row would still be under way when the
        // fourth is checked.
        balloon->isAction = false;
        balloon->StopAllRoutines();
        Engine::DOKill(balloon->rect->transform());
        balloon->rect->SetAnchoredPositionX(balloon->startPosX);
        WaveStarts(c.waveIndex);
        GameSeconds(1);
        EXPECT_EQ(balloon->IsFlying(), c.flies) << c.gameIndex << "/" << c.waveIndex;
    }
}

TEST_F(BalloonTest, APassTakesElevenSecondsAndTheNextStartsTwoMinutesAfterItOnGameTime) {
    Record().gameIndex = 2;
    WaveStarts(0);
    // Half the canvas width of 1080 plus the balloon's width of 150 gives -690, just outside the
    // left edge; the pass ends at +690.
    EXPECT_FLOAT_EQ(balloon->startPosX, -(1080 * 0.5f) - 150);
    GameSeconds(5.5);
    EXPECT_NEAR(X(), 0, 5);  // half way across
    WaveStarts(1);           // a later wave start starts no second loop
    // 5.5 and 6 make 11.5 seconds, just past the end of an eleven-second pass.
    GameSeconds(6);
    EXPECT_FALSE(balloon->IsFlying());
    EXPECT_FLOAT_EQ(X(), -balloon->startPosX);
    // A paused battle holds the balloon's clock.
    rt->time().SetTimeScale(0);
    Seconds(200);
    rt->time().SetTimeScale(1);
    // Brings game time to 120.5 seconds after the first wave start, 11.5 of them already spent.
    // The 200 real seconds under a stopped clock do not count. The balloon is then at the start of
    // its second pass, still left of the middle.
    GameSeconds(120 - 11.5 + 0.5);
    EXPECT_TRUE(balloon->IsFlying());
    EXPECT_LT(X(), 0);
}

TEST_F(OffersTest, TheBalloonOffersFourTimesThePriceAndPaysItOnlyForAWatchedAd) {
    // Ten coins pay for exactly one tower at the first price of 10, so the reward starts at 40;
    // the purchase raises the price to 11 and the reward to 44.
    Record().playerMoney = 10;
    Build();
    auto* b = Engine::FindUiElement(*rt, "RewardBtnRect")->GetComponent<Ostmere::RewardBtn>();
    EXPECT_EQ(b->currnetReward, 40);
    Engine::FindUiElement(*rt, "BuyBtn")->GetComponent<Ostmere::BuyBtn>()->SpawnBtn();
    EXPECT_EQ(b->currnetReward, 44);  // the next price is 11
    Record().playerMoney = 0;
    // The early close comes first: it pays nothing and leaves the pack open, so the pack is closed
    // by hand before the balloon is tapped again.
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        watchToEnd = watched;
        b->GetRewardBtn();
        auto* pack = Open<Ostmere::BonusPackUIHandler>();
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->rewardTxt->text, "44");
        Seconds(2);
        pack->ClaimBtn();
        Seconds(4);
        EXPECT_EQ(Record().playerMoney, watched ? 44 : 0);
        EXPECT_EQ(Open<Ostmere::BonusPackUIHandler>() != nullptr, !watched);
        if (!watched) pack->CloseBtn();
        Seconds(1);
    }
    // The ad is asked for in both passes, including the one that did not pay.
    EXPECT_EQ(placements, (std::vector<std::string>{"OnGiveBallonDrop", "OnGiveBallonDrop"}));
}

// Once a pack has paid, the balloon offers nothing more until its next pass.
TEST_F(OffersTest, TheBalloonPaysOnceAPass) {
    Record().gameIndex = 2;
    Build();
    auto* b = Engine::FindUiElement(*rt, "RewardBtnRect")->GetComponent<Ostmere::RewardBtn>();
    watchToEnd = true;
    // Taps the balloon and, if a pack opens, claims it and waits for the payment; returns whether
    // a pack opened.
    auto tapAndClaim = [&] {
        b->GetRewardBtn();
        auto* pack = Open<Ostmere::BonusPackUIHandler>();
        if (!pack) return false;
        Seconds(2);
        pack->ClaimBtn();
        Seconds(4);
        return true;
    };
    Engine::EventTestAccess::Raise(Ostmere::EventManager::OnStartNewWave(), 0, 10);
    Frames(2);
    EXPECT_TRUE(tapAndClaim());
    EXPECT_FALSE(tapAndClaim());  // the same pass
    const double paid = Record().playerMoney;
    // The wait below relies on a running balloon loop and on game time moving, so the test stops
    // here if either is missing.
    ASSERT_TRUE(b->isAction);
    ASSERT_EQ(rt->time().timeScale(), 1);
    // The next pass, two minutes of game time later; whatever else opens meanwhile is closed.
    const double next = rt->time().time() + 121;
    // Panels that open during the wait are turned off so that they cannot hold up game time. The
    // limit of 400 rounds ends the loop even if the clock stands still.
    for (int s = 0; s < 400 && rt->time().time() < next; ++s) {
        for (auto* p : Ostmere::UiHandler::OpenPanels(*rt))
            p->TurnOff();
        Seconds(1);
    }
    EXPECT_TRUE(tapAndClaim());
    EXPECT_GT(Record().playerMoney, paid);
}

TEST_F(OffersTest, TheBonusSkillDrawsEachSkillAndUsesItAtOnceWithoutSpendingACharge) {
    Build();
    auto* hud = Ostmere::GamePlayUIController::Instance();
    auto* panel =
        dynamic_cast<Ostmere::BonusSkillUIHandler*>(hud->eventObserver.bonusSkillUIHandler.Get());
    ASSERT_NE(panel, nullptr);
    std::set<Ostmere::RewardType> drawn;
    // Were the three skills equally likely, 200 draws would practically never miss one, so the set
    // can be compared exactly.
    for (int i = 0; i < 200; ++i)
        drawn.insert(panel->GetRandomRewardType());
    EXPECT_EQ(drawn, (std::set<Ostmere::RewardType>{Ostmere::RewardType::BoomSkill,
                                                    Ostmere::RewardType::FreezeSkill,
                                                    Ostmere::RewardType::BoostSkill}));

    Record().numFreezeSkill = 2;
    // Half health opens the offer once the base-upgrade lesson is done.
    Base().TakeDamege(Base().ArmyBaseHealth() / 2 + 1, {0, 3, 0});
    // The damage is half the health plus one, which lands just below half: a base with 500 would
    // lose 251 and keep 249.
    ASSERT_EQ(Open<Ostmere::BonusSkillUIHandler>(), panel);
    // Overrides the random draw so that the test knows which skill must fire.
    panel->rewardType = Ostmere::RewardType::FreezeSkill;
    panel->RewardBtnClick();
    panel->RewardBtnClick();  // answered: nothing more
    auto* freeze = panel->skillButton_Freeze.Get();
    ASSERT_NE(freeze, nullptr);
    EXPECT_TRUE(freeze->inCoolDown);  // the freeze happened
    EXPECT_FALSE(panel->skillButton_Boom->inCoolDown);
    EXPECT_FALSE(panel->skillButton_Boost->inCoolDown);
    // Still the 2 set above: the skill went into cooldown without using up a stored charge.
    EXPECT_EQ(Record().numFreezeSkill, 2);
    EXPECT_EQ(placements, std::vector<std::string>{"OnGiveSkillBonus"});
    EXPECT_EQ(events, std::vector<std::string>{"Freeze_reward_click:Freeze=Click"});
    Seconds(1);
    EXPECT_TRUE(OpenNames().empty());
}

TEST_F(OffersTest, TheSpeedUpIsFreeDuringTheLessonAndAskedForAnAdOtherwise) {
    for (bool lesson : {true, false}) {
        SCOPED_TRACE(lesson ? "lesson" : "normal");
        placements.clear();
        // No ad is watched to the end at first, so a Super timer in the lesson pass can only have
        // come free of charge.
        watchToEnd = false;
        Build();
        int lessonDone = 0;
        Ostmere::OfferLinks::Current().tutorial_ClickClaimSuccess = [&] { ++lessonDone; };
        // Set after Build, on the running scene, and before the click that opens the panel, which
        // shows its free or its normal side accordingly.
        gm->currentGameState = lesson ? Ostmere::GameStates::Tutorial : Ostmere::GameStates::Normal;
        auto* box = Engine::FindUiElement(*rt, "BoxBtn")->GetComponent<Ostmere::BoxBtn>();
        box->OnClick();
        auto* panel = Open<Ostmere::SuperAutoSpawnUIHandler>();
        ASSERT_NE(panel, nullptr);
        Frames(2);
        EXPECT_EQ(panel->free->activeSelf(), lesson);
        EXPECT_EQ(panel->normal->activeSelf(), !lesson);
        panel->GetStart();
        EXPECT_EQ(box->autoSpawnCoroutine.currentTimerType,
                  lesson ? Ostmere::TimerType::Super : Ostmere::TimerType::Normal);
        EXPECT_EQ(placements.size(), lesson ? 0u : 1u);
        EXPECT_EQ(lessonDone, lesson ? 1 : 0);
        if (!lesson) {
            // The panel is still open after the early close, so a second press with a watched ad
            // must now switch the timer.
            watchToEnd = true;
            panel->GetStart();
            EXPECT_EQ(box->autoSpawnCoroutine.currentTimerType, Ostmere::TimerType::Super);
            EXPECT_EQ(placements.back(), "OnStartSuperSpeedAutoSpawn");
        }
        gm->currentGameState = Ostmere::GameStates::Normal;
        // The callback holds a reference to lessonDone, which ends with this pass, so the link is
        // cleared before then.
        Ostmere::OfferLinks::Current().tutorial_ClickClaimSuccess = nullptr;
    }
}

}  // namespace
}  // namespace MatchTest
