// The new-unit previews. PreviewNewTowerUiHandlerType2 opens the first time a turret kind is made:
// two turrets of the level below wiggle and slam together, the new one pops in with its old and
// new damage and fire rate, and a coin gift counts up. PreviewNewMonsterUIHandler opens after the
// fly-in of a monster met for the first time, with its picture, name and kind and the same gift.
// The gift is half the unrounded price of the next turret, rounded half to even; the player takes
// it plainly, five-fold for a watched rewarded ad, or closes the panel, which then flies into the
// shop (turret) or monster-book (monster) button and tells it so.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "ui/offer_panel.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Ostmere {

// One of the two merging halves of the turret preview.
class AnimMergeInPreview : public Engine::Component {
  public:
    static constexpr float kSeconds = 1.3f;  // the whole wiggle and slam

    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::Image> avatar;
    std::optional<Engine::Vec2> initPos;  // where the scene placed it, read before the first move

    void SetAvatar(const std::string& sprite);
    void AnimStart(std::function<void()> SuccessAction);
};

// What both previews share: the gift, the claims and the flight into the HUD button.
class PreviewPanel : public OfferPanel {
  public:
    static constexpr int kCoins = 20;
    static constexpr double kAdFactor = 5;
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kCountSeconds = 0.5f;

    Engine::Ref<Engine::RectTransform> popup, claimBtn, closeBtn, newTurretHolder;
    Engine::Ref<Engine::RectTransform> shopBtn;  // where the popup flies on closing
    Engine::Ref<Engine::Image> avatar;
    Engine::Ref<Engine::Text> rewardTxt;
    Engine::Ref<Engine::GameObject> vfx;
    double reward = 0;
    std::optional<Engine::Vec2> popupStartPop;

    // Half the unrounded price, rounded half to even: 10 gives 5, 11 gives 6 and 13 gives 6.
    static double Gift(double unroundedPrice);
    // The gift for the player's purchases so far.
    static double CurrentGift();

    void ClaimBtn();
    void Claimx5Btn();
    void CloseBtn();
    void TurnOff() override;
    bool IsClosing() const override { return IsOpen() && closing_; }
    nlohmann::json Describe() override;

    void ClaimBtnAnim();

  protected:
    virtual const char* AdPlacement() const = 0;
    virtual void RaiseClosed() = 0;
    virtual void OnClaimx5Click() {}
    void OnRewardAdsSuccess() override;
    // Resets the flags and scales, puts the popup home; call first when opening.
    void ResetForOpening();
    // The sound, the effects, then the new unit pops in; `afterHolder` runs once it has.
    Engine::Routine ShowPopup(std::function<void()> afterHolder);
    // Counts the gift up from 0, then shows the buttons.
    void CountGift();

  private:
    void PayOut(double amount);
    bool closing_ = false;
};

class PreviewNewTowerUiHandlerType2 : public PreviewPanel {
  public:
    Engine::Ref<Engine::RectTransform> mergeAnim, levelHolder;
    Engine::Ref<Engine::Text> damegeTxt, atkRateTxt, newDamegeTxt, newAtkRateTxt, levelTxt;
    Engine::Ref<Engine::GameObject> newDamageHolder, newAtkRateHolder;
    Engine::Ref<AnimMergeInPreview> left, right;

    nlohmann::json Describe() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;
    const char* AdPlacement() const override { return "OnGiveRewardNewTower"; }
    void RaiseClosed() override;

  private:
    void BeforeShowPopup();
    std::string newTower_;
};

class PreviewNewMonsterUIHandler : public PreviewPanel {
  public:
    Engine::Ref<Engine::Text> nameTxt, monsterTypeTxt;
    std::string monsterName;

    nlohmann::json Describe() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;
    const char* AdPlacement() const override { return "OnGiveRewardNewMonster"; }
    void RaiseClosed() override;
    void OnClaimx5Click() override;
    void OnRewardAdsSuccess() override;
};

}  // namespace Ostmere
