// The three skills on the battle: charges and the advertisement badge, the cooldown that swallows
// taps, the bomb's three real-time turns, overlapping freezes, frenzy fire on the turrets standing
// now, the bomb's hand hint, and a quest reward flying to its own button only.
#include <gtest/gtest.h>

#include "core/event_manager.h"
#include "core/service_links.h"
#include "engine/core/prefs.h"
#include "engine/core/state_report.h"
#include "quests/quest_manager.h"
#include "skill_fixture.h"
#include "support/event_test_access.h"

namespace SkillTest {
namespace {

using Ostmere::GameConfig;

TEST_F(SkillFixture, TheLastChargeIsUsedAndThenTheBadgeShows) {
    gm->m_PlayerData.numFreezeSkill = 1;
    freeze->ShowAmount();
    auto& enemy = Enemy(100, 100);
    EXPECT_FALSE(freeze->BadgeShown());
    EXPECT_EQ(freeze->amountTxt->text, "1");

    freeze->OnClick();
    EXPECT_STREQ(enemy.currentState->Name(), "Frozen");
    EXPECT_EQ(gm->m_PlayerData.numFreezeSkill, 0);
    EXPECT_EQ(freeze->amountTxt->text, "0");
    EXPECT_TRUE(freeze->BadgeShown());
    EXPECT_EQ(sounds.front(), GameConfig::TAP_SOUND);
    EXPECT_TRUE(freeze->inCoolDown);
    EXPECT_EQ(freeze->fillImg->fillAmount, 1);
    EXPECT_EQ(freeze->coolDownTxt->text, "5");

    // Taps while it cools down are swallowed whole, not even the tap sound plays.
    Seconds(2.5f);
    EXPECT_EQ(freeze->coolDownTxt->text, "3");
    EXPECT_NEAR(freeze->fillImg->fillAmount, 0.5f, 0.02f);
    const auto heard = sounds.size();
    freeze->OnClick();
    EXPECT_EQ(sounds.size(), heard);

    Seconds(2.6f);
    EXPECT_FALSE(freeze->inCoolDown);
    EXPECT_EQ(freeze->coolDownTxt->text, "");
    // Without charges the tap asks for an advertisement; none is ready, so nothing is used.
    freeze->OnClick();
    EXPECT_EQ(sounds.size(), heard + 1);
    EXPECT_FALSE(freeze->inCoolDown);
    EXPECT_EQ(gm->m_PlayerData.numFreezeSkill, 0);
}

// Without charges a tap asks for a rewarded ad; one that pays out uses the skill and spends
// nothing. Both steps are reported with the charges as an integer, the bomb's "done" only once
// its three turns are over.
TEST_F(SkillFixture, ARewardedAdUsesTheSkillWithoutSpendingACharge) {
    std::vector<std::string> events;
    std::vector<std::string> placements;
    Ostmere::AnalyticsLinks::Current().sendNormalEvent =
        [&](const std::string& name, const Ostmere::Platform::AnalyticsParameters& params) {
            ASSERT_EQ(params.size(), 1u) << name;
            const auto* charges = std::get_if<std::int64_t>(&params[0].value);
            ASSERT_NE(charges, nullptr) << name << ": the charges are an integer";
            events.push_back(name + " " + params[0].name + "=" + std::to_string(*charges));
        };
    auto& ads = Ostmere::AdLinks::Current();
    ads.isRewardAdsReady = [] { return true; };
    ads.showRewardedAd = [&](std::function<void()> success, std::function<void()>,
                             const std::string& placement) {
        placements.push_back(placement);
        success();  // watched to the end
    };
    auto& enemy = Enemy(100, 100);

    freeze->OnClick();
    EXPECT_STREQ(enemy.currentState->Name(), "Frozen");
    EXPECT_EQ(gm->m_PlayerData.numFreezeSkill, 0);
    EXPECT_TRUE(freeze->inCoolDown);
    EXPECT_EQ(events, (std::vector<std::string>{"Freeze_reward_done Freeze=0",
                                                "Freeze_reward_click Freeze=0"}));
    EXPECT_EQ(placements, (std::vector<std::string>{"OnUseSkill"}));

    events.clear();
    boom->OnClick();
    EXPECT_EQ(events, (std::vector<std::string>{"Nuclear_reward_click Nuclear=0"}));
    RealSeconds(3.1);
    EXPECT_EQ(events.back(), "Nuclear_reward_done Nuclear=0");
    EXPECT_EQ(enemy.health, 40) << "full health survives three turns with two fifths";
}

TEST_F(SkillFixture, TheCountFollowsTheGameManagersProperty) {
    gm->SetNumBoostSkill(3);
    EXPECT_EQ(boost->amountTxt->text, "3");
    EXPECT_FALSE(boost->BadgeShown());
    gm->SetNumBoostSkill(0);
    EXPECT_TRUE(boost->BadgeShown());
    nlohmann::json state;
    rt->Get<Engine::StateReport>().Fill(state);
    EXPECT_EQ(state["skills"]["SkillButton_Boost"]["count"], 0);
    EXPECT_EQ(state["skills"]["SkillButton_Boost"]["badge"], true);
}

TEST_F(SkillFixture, BombTurnsTakeAFifthOfFullHealthEachRealSecond) {
    gm->m_PlayerData.numBoomSkill = 1;
    auto& worn = Enemy(100, 45, {3, 3, 0});
    auto& weak = Enemy(100, 35, {-3, 3, 0});
    rt->time().SetTimeScale(0);  // the turns wait in real time: a paused battle is still hit
    boom->OnClick();
    struct Step {
        double at;
        int worn, weak;
        bool wornDead, weakDead;
    };
    const Step steps[] = {
        {0.95, 45, 35, false, false},
        {1.05, 25, 15, false, false},
        {2.05, 5, 15, false, true},  // the second turn kills the weaker one
        {3.05, 5, 15, true, true},
    };
    double elapsed = 0;
    for (const Step& s : steps) {
        RealSeconds(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(worn.isdeath, s.wornDead) << "at " << s.at;
        EXPECT_EQ(weak.isdeath, s.weakDead) << "at " << s.at;
        if (!s.wornDead) {
            EXPECT_EQ(worn.health, s.worn) << "at " << s.at;
        }
        if (!s.weakDead) {
            EXPECT_EQ(weak.health, s.weak) << "at " << s.at;
        }
    }
}

TEST_F(SkillFixture, ASecondFreezeWithinSevenSecondsKeepsTheEnemyFrozenUntilItRunsOut) {
    gm->m_PlayerData.numFreezeSkill = 2;
    auto& enemy = Enemy(100, 100);
    freeze->OnClick();
    RealSeconds(5.2);  // the cooldown is over
    freeze->OnClick();
    EXPECT_EQ(gm->m_PlayerData.numFreezeSkill, 0);
    RealSeconds(2.3);  // 7.5 s after the first: its timer ran out, the second holds
    EXPECT_STREQ(enemy.currentState->Name(), "Frozen");
    RealSeconds(4.8);  // 12.3 s: the second ran out too
    EXPECT_STREQ(enemy.currentState->Name(), "Move");
}

TEST_F(SkillFixture, FrenzyFireStartsOrExtendsTheBoostOfTheTurretsStandingNow) {
    auto& running = Tower({0, 0, 0}, 3, 1);
    auto& fresh = Tower({1, 0, 0}, 3, 1);
    board->currentTowers = {running.SelfRef<Ostmere::TowerController>(),
                            fresh.SelfRef<Ostmere::TowerController>()};
    running.BoostStat();
    RealSeconds(4.0);
    const float left = running.towerBoost.currenTime;
    gm->m_PlayerData.numBoostSkill = 1;
    boost->OnClick();
    EXPECT_EQ(running.towerBoost.currenTime, left + 5);
    EXPECT_EQ(fresh.towerBoost.currenTime, fresh.towerBoost.maxTimeBoost());
    EXPECT_EQ(fresh.towerBoost.boostState, Ostmere::BoostState::Boost);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), GameConfig::FRENZY_FIRE_SOUND), sounds.end());

    auto& later = Tower({-1, 0, 0}, 3, 1);
    board->currentTowers.push_back(later.SelfRef<Ostmere::TowerController>());
    EXPECT_EQ(later.towerBoost.boostState, Ostmere::BoostState::Normal);
}

TEST_F(SkillFixture, TheBombHintNeverReturnsOnceTheButtonWasTapped) {
    gm->m_PlayerData.numBoomSkill = 5;
    boom->ShowAmount();
    Engine::GameObject* hand = boom->handClick.Get();
    auto hint = [&] {
        Engine::EventTestAccess::Raise(Ostmere::EventManager::OnShowTutorialUseSkill());
        RealSeconds(3.1);
        return hand->activeSelf();
    };
    EXPECT_TRUE(hint()) << "three seconds after the warning";
    boom->OnClick();
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(rt->prefs().GetInt("UsedSkill"), 1);
    RealSeconds(5.0);
    EXPECT_FALSE(hint()) << "on a later wave";

    // A tap during the three seconds' wait counts as well.
    rt->prefs().SetInt("UsedSkill", 0);
    Engine::EventTestAccess::Raise(Ostmere::EventManager::OnShowTutorialUseSkill());
    RealSeconds(1.0);
    boom->OnClick();
    RealSeconds(2.5);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(SkillFixture, AQuestRewardFliesToItsOwnButtonAndCountsOnArrival) {
    // No flight object in this scene: the charge is paid at once, to the matching button only.
    auto& qmObj = rt->CreateObject("QuestManager");
    auto& qm = qmObj.AddComponent<Ostmere::QuestManager>();
    Ostmere::QuestList list;
    list.push_back(std::make_unique<Ostmere::SimpleQuestSO_Restart>());
    list.back()->questName = "kills";
    list.back()->questValues = {{"KillEnemy", 1}};
    qm.simpleQuestSOs = std::move(list);
    Frames(1);
    qm.rewardType = Ostmere::RewardType::FreezeSkill;
    qm.GetReward();
    EXPECT_EQ(gm->m_PlayerData.numFreezeSkill, 1);
    EXPECT_EQ(gm->m_PlayerData.numBoomSkill, 0);
    EXPECT_EQ(gm->m_PlayerData.numBoostSkill, 0);
    EXPECT_EQ(freeze->amountTxt->text, "1");
    EXPECT_EQ(sounds.back(), GameConfig::SHOP_NEW_SOUND);
}

}  // namespace
}  // namespace SkillTest
