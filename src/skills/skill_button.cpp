/*
 * Drives a skill button: a tap spends a charge, or offers a rewarded ad when none is left, and
 * taps during the cooldown are ignored. The count is read through Amount and stored through
 * WriteAmount; SetAmount is the way to change it on screen as well, since it also updates the
 * number and the ad badge. Quest rewards of the button's own type add a charge once their flight
 * animation arrives, and rewardsInFlight_ counts those not yet paid.
 */
#include "skills/skill_button.h"

#include <fmt/format.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "board/game_dictionary.h"
#include "combat/combat_links.h"
#include "combat/effect_manager.h"
#include "combat/give_quest_reward_anim.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/quest_messages.h"
#include "core/service_links.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

namespace Ostmere {

void SkillButton::Awake() {
    // The callback holds this button's address, so OnDestroy has to remove it with the token.
    reportToken_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        out["skills"][gameObject().name()] = {
            {"count", Amount()}, {"coolDown", CoolDownLeft()}, {"badge", BadgeShown()}};
    });
}

void SkillButton::OnEnable() {
    ListenWhileEnabled(CountChanged().Connect([this](int value) { OnValueChange(value); }));
    ListenWhileEnabled(QuestMessages::OnGiveQuestReward().Connect(
        [this](RewardType rewardType) { OnGiveQuestReward(rewardType); }));
}

void SkillButton::Start() {
    if (auto* t = coolDownTxt.Get()) t->text.clear();
    ShowAmount();
}

void SkillButton::OnDestroy() {
    runtime().Get<Engine::StateReport>().Remove(reportToken_);
    // A reward still flying when the button goes (the scene is left) is paid all the same.
    if (rewardsInFlight_ > 0) WriteAmount(Amount() + rewardsInFlight_);
    rewardsInFlight_ = 0;
}

// Stores the value first, then shows it. The badge appears at zero or below, the same condition
// under which OnClick turns to the ad.
void SkillButton::SetAmount(int value) {
    WriteAmount(value);
    if (auto* t = amountTxt.Get()) t->text = fmt::format("{}", value);
    if (auto* badge = adsImg.Get()) badge->SetActive(value <= 0);
}

bool SkillButton::BadgeShown() const {
    auto* badge = adsImg.Get();
    return badge && badge->activeSelf();
}

float SkillButton::CoolDownLeft() const {
    if (!inCoolDown) return 0;
    const double left = coolDownEnd_ - runtime().time().time();
    // Clamped because the end time can pass before the routine has cleared inCoolDown.
    return left > 0 ? static_cast<float>(left) : 0.0f;
}

void SkillButton::ShowAmount() {
    SetAmount(Amount());
}

void SkillButton::OnClick() {
    if (inCoolDown) return;
    CombatCalls::PlaySfx(GameConfig::TAP_SOUND, 0.7f, false);
    if (Amount() > 0) {
        SkillAttack();
        // The count is read again after the attack, so a change made by the attack itself is kept.
        SetAmount(Amount() - 1);
        return;
    }
    if (auto* gm = GameManager::Instance()) {
        // The ad may finish after the button is gone; the reference then gives null and the
        // callback does nothing.
        Engine::Ref<SkillButton> self = SelfRef<SkillButton>();
        gm->ShowRewardAds(
            [self] {
                if (auto* b = self.Get()) b->OnRewardAdsSuccess();
            },
            nullptr, kRewardPlacement);
    }
    SendSkillEvent("_reward_click");
}

void SkillButton::OnRewardAdsSuccess() {
    // The ad pays for one use on the spot: the skill fires and the stored count stays as it was.
    SkillAttack();
    SendSkillEvent("_reward_done");
}

void SkillButton::SendSkillEvent(const std::string& suffix) {
    ServiceCalls::SendNormalEvent(AnalyticsName() + suffix,
                                  {{AnalyticsName(), static_cast<std::int64_t>(Amount())}});
}

void SkillButton::CoolDown() {
    StartAsync(CoolDownRoutine());
}

Engine::Routine SkillButton::CoolDownRoutine() {
    inCoolDown = true;
    // Kept beside the countdown so that CoolDownLeft can give fractions of a second, while the
    // label changes in whole steps.
    coolDownEnd_ = runtime().time().time() + timeCoolDown;
    if (auto* img = fillImg.Get()) {
        img->SetFillAmount(1);
        Engine::DOFillAmount(*img, 0, timeCoolDown).SetEase(Engine::Ease::Linear);
    }
    float t = timeCoolDown;
    // For a cooldown of 3 the label steps through 3, 2 and 1, with one wait after each, and the
    // button is freed after the third.
    while (t > 0) {
        if (auto* txt = coolDownTxt.Get()) txt->text = fmt::format("{}", t);
        co_await Engine::Wait(1.0f);
        t -= 1;
    }
    // Cleared whatever the length: a cooldown that is no whole number of seconds would otherwise
    // leave its last fraction on the button.
    if (auto* txt = coolDownTxt.Get()) txt->text.clear();
    inCoolDown = false;
}

void SkillButton::OnGiveQuestReward(RewardType rewardType) {
    if (rewardType != OwnReward()) return;
    Engine::GameObject* flight = nullptr;
    if (auto* fx = EffectManager::Instance()) flight = fx->GetQuestRewardAnim();
    auto* anim = flight ? flight->GetComponent<GiveQuestRewardAnim>() : nullptr;
    // Counted before the branch, since RewardArrived takes one off on either path. Until then
    // OnDestroy knows what is owed: a count of 2 with one reward in flight is stored as 3.
    ++rewardsInFlight_;
    if (!anim) {
        RewardArrived();  // no flight to show: the charge is paid at once
        return;
    }
    Engine::Ref<SkillButton> self = SelfRef<SkillButton>();
    // The flight may outlast the button, so the callback goes through a reference; if the button
    // has gone, OnDestroy has already paid the charge and it must not be added twice.
    anim->GiveSkillAnim(transform(), GameDictionary::GetRewardIconByType(rewardType), [self] {
        if (auto* b = self.Get()) b->RewardArrived();
    });
}

void SkillButton::RewardArrived() {
    if (rewardsInFlight_ > 0) --rewardsInFlight_;
    // Reads the count at arrival and not at the start of the flight, so charges spent or won
    // meanwhile are respected.
    SetAmount(Amount() + 1);
    Engine::DOPunchRotation(transform(), {20, 20, 20}, 0.75f, 7, 1);
    CombatCalls::PlaySfx(GameConfig::SHOP_NEW_SOUND, 0.8f, true);
}

}  // namespace Ostmere
