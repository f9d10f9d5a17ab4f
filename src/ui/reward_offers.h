// Three of the reward offers, each a panel over the paused battle that pays after a watched
// rewarded ad:
//   VipRewardUIHandler       the buy button's offer when money is short: up to four bench turrets
//                            of the buy level, stopping at a full bench;
//   BonusSkillUIHandler      the base's offer at half health: one free, immediate use of a random
//                            skill (the stored charges stay as they are);
//   SuperAutoSpawnUIHandler  the box's offer: its fast timer; free during the auto-spawn lesson.
#pragma once

#include <string>

#include "core/quest_types.h"
#include "engine/core/ref.h"
#include "ui/event_observer.h"
#include "ui/offer_panel.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Ostmere {

struct TowerSO;
class BoxBtn;
class SkillButton;

class VipRewardUIHandler : public AdOrDeclineOffer {
  public:
    static constexpr int kTowers = 4;

    Engine::Ref<Engine::Image> avatar;
    Engine::Ref<Engine::Text> levelTxt;
    int lv = 1;
    const TowerSO* towerSO = nullptr;

    // The level the buy button sells: max(highest − 5, 1).
    static int OfferedLevel(int highestLevel);

    void Claimx2Btn();
    nlohmann::json Describe() override;

    void OnRewardAdsSuccess() override;
    // Up to kTowers turrets onto the bench; returns how many were made.
    int SpawnTower();

  protected:
    Engine::Routine OnTurnOn(std::string value) override;

  private:
    bool CreateTower();
};

class BonusSkillUIHandler : public OfferPanel {
  public:
    Engine::Ref<Engine::Image> skillIcon;
    Engine::Ref<Engine::Text> skillName, description;
    // The HUD's skill buttons; the one drawn performs its skill without spending a charge.
    Engine::Ref<SkillButton> skillButton_Boom, skillButton_Freeze, skillButton_Boost;
    Engine::Ref<Engine::RectTransform> rewardBtn, noThankBtn;
    RewardType rewardType = RewardType::BoomSkill;
    bool wasGive = false;

    // Uniform over the three skills: 0..4 drawn again while below 2.
    RewardType GetRandomRewardType();
    void RandomSkill();
    void RewardBtnClick();
    void NoThankBtn();
    void OnRewardAdsSuccess() override;
    nlohmann::json Describe() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;
};

class SuperAutoSpawnUIHandler : public OfferPanel, public IBoxBtnPanel {
  public:
    Engine::Ref<Engine::RectTransform> popup, claimBtn, closeBtn;
    Engine::Ref<Engine::GameObject> normal, free;
    Engine::Ref<BoxBtn> boxBtn;

    void SetBoxBtn(BoxBtn& box) override;
    void GetStart();
    void CloseBtn();
    void TurnOff() override;
    void OnRewardAdsSuccess() override;
    nlohmann::json Describe() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;
};

}  // namespace Ostmere
