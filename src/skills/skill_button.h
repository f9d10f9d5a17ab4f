// SkillButton: one of the three battle skills on the HUD — the bomb strike, the freeze and frenzy
// fire. A tap with charges left uses the skill and spends one; a tap with none offers it for a
// rewarded advertisement, which uses it without spending anything. Every use locks the button
// for its cooldown, shown by a radial cover and a countdown. A quest reward of the button's kind
// flies its icon to the button and adds one charge on arrival.
//
// The charges live in the player record; `SetAmount` writes the record's field directly (no
// change event, no save), shows the count and shows the advertisement badge at 0 or below.
#pragma once

#include <string>

#include "core/game_manager/game_manager.h"
#include "core/quest_types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Ostmere {

enum class SkillType { BoomSkill = 0, FreezeSkill = 1, BoostSkil = 2 };

class SkillButton : public Engine::Component {
  public:
    Engine::Ref<Engine::Image> fillImg;  // the radial cover that empties during the cooldown
    Engine::Ref<Engine::Text> coolDownTxt;
    Engine::Ref<Engine::Text> amountTxt;
    Engine::Ref<Engine::GameObject> adsImg;  // the advertisement badge
    float timeCoolDown = 5;                  // designer data
    bool inCoolDown = false;

    static constexpr const char* kRewardPlacement = "OnUseSkill";

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    virtual void OnClick();
    virtual void ShowAmount();
    virtual void OnGiveQuestReward(RewardType rewardType);
    // Performs the skill at once without spending a charge (also the bonus-skill offer's way in).
    virtual void SkillAttack() = 0;

    virtual int Amount() const = 0;
    void SetAmount(int value);

    // What `print state` shows: seconds of cooldown left (0 when ready) and the badge.
    float CoolDownLeft() const;
    bool BadgeShown() const;
    // The skill's name in analytics ("Nuclear", "Freeze", "Frenzyfire").
    virtual const char* AnalyticsName() const = 0;
    // The reward kind a quest pays this button in.
    virtual RewardType OwnReward() const = 0;

    void OnValueChange(int) { ShowAmount(); }

  protected:
    virtual void WriteAmount(int value) = 0;
    // The game manager's change event of this button's count.
    virtual GameManager::SkillEvent& CountChanged() = 0;
    virtual void OnRewardAdsSuccess();
    void CoolDown();
    void SendSkillEvent(const std::string& suffix);

  private:
    Engine::Routine CoolDownRoutine();
    void RewardArrived();
    double coolDownEnd_ = 0;
    int rewardsInFlight_ = 0;
    Engine::EventToken reportToken_ = 0;
};

// ---- the three buttons ----

class SkillButton_Boom final : public SkillButton {
  public:
    Engine::Ref<Engine::GameObject> handClick;  // the pointing hand that suggests the first use

    static constexpr int kTurns = 3;
    static constexpr float kTurnSeconds = 1.0f;  // real time from the bombs' release to the hit
    static constexpr float kHintDelaySeconds = 3.0f;
    static constexpr const char* kUsedSkillKey = "UsedSkill";

    void OnEnable() override;
    void OnClick() override;
    void SkillAttack() override;
    void OnShowHandClick();
    int Amount() const override;
    const char* AnalyticsName() const override { return "Nuclear"; }
    RewardType OwnReward() const override { return RewardType::BoomSkill; }

    // One bomb turn: the falling bombs, then a fifth of full health off every live enemy.
    static Engine::Routine BoomTurn();

  protected:
    void WriteAmount(int value) override;
    GameManager::SkillEvent& CountChanged() override;
    void OnRewardAdsSuccess() override;

  private:
    Engine::Routine Strike(bool rewarded);
    Engine::Routine ShowHandLater();
    void HideHand();
};

class SkillButton_Freeze final : public SkillButton {
  public:
    void SkillAttack() override;
    int Amount() const override;
    const char* AnalyticsName() const override { return "Freeze"; }
    RewardType OwnReward() const override { return RewardType::FreezeSkill; }

  protected:
    void WriteAmount(int value) override;
    GameManager::SkillEvent& CountChanged() override;
};

class SkillButton_Boost final : public SkillButton {
  public:
    void SkillAttack() override;
    int Amount() const override;
    const char* AnalyticsName() const override { return "Frenzyfire"; }
    RewardType OwnReward() const override { return RewardType::BoostSkill; }

  protected:
    void WriteAmount(int value) override;
    GameManager::SkillEvent& CountChanged() override;
};

}  // namespace Ostmere
