// The base upgrade. UpgradeBtn shows the base's level and the next level's price, greys out while
// the player cannot pay (with an ad badge when a rewarded ad would pay instead) and marks an
// affordable upgrade with an endless shake. Pressing it pays and upgrades, or opens
// UpgradeBaseUIHandler, where a watched rewarded ad upgrades for free. Until the base-upgrade
// lesson is done the button waits out of view and slides in when the lesson starts.
//
// A press while the match has ended (from the end of a wave until its card is claimed) does
// nothing: the base refuses to upgrade then, so paying would lose the money.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "ui/event_observer.h"
#include "ui/offer_panel.h"

namespace Engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Ostmere {

class UIAction;

class UpgradeBtn : public Engine::Component {
  public:
    static constexpr float kNotEnoughMoneySize = 70;

    Engine::Ref<Engine::Text> levelTxt;
    Engine::Ref<Engine::Text> priceTxt;
    Engine::Ref<Engine::GameObject> grayScale;
    Engine::Ref<Engine::GameObject> byAds;
    Engine::Ref<Engine::RectTransform> ping;
    Engine::Ref<UIAction> uiAction;
    bool rewardAdsReady = false;
    double price = 0;
    Engine::Sequence sequence;

    void UpgradeStats();
    void SpawnBtn();
    void ShowPopupWith10Per();
    double GetPrice() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
};

class UpgradeBaseUIHandler : public AdOrDeclineOffer, public IUpgradeBtnPanel {
  public:
    Engine::Ref<Engine::Text> currentLevelTxt, nextLevelTxt;
    Engine::Ref<UpgradeBtn> upgradeBtn;

    void SetUpgradeBtn(UpgradeBtn& button) override;
    void Claimx2Btn();
    nlohmann::json Describe() override;

    void OnRewardAdsSuccess() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;

  private:
    void BeforeShow();
    void Show();
};

}  // namespace Ostmere
