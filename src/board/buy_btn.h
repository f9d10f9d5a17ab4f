// BuyBtn: sells one turret of the buy level, max(HighestLevel − 5, 1), into the first free bench
// slot. The k-th purchase of a level costs 10 × 1.07^k rounded half to even; when money is short
// it offers a free turret for a rewarded ad instead, where one is loaded and no lesson runs.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Ostmere {

struct TowerSO;

class BuyBtn : public Engine::Component, public Engine::IPointerClickHandler {
  public:
    static constexpr float kNotEnoughMoneySize = 70;

    // ---- parts ----
    Engine::Text* priceTxt = nullptr;
    Engine::Text* levelTxt = nullptr;
    Engine::Image* currentBuyAvatar = nullptr;
    Engine::Ref<Engine::GameObject> grayScale;
    Engine::Ref<Engine::GameObject> byAds;

    bool rewardAdsReady = false;
    double price = 0;
    double lv = 1;

    int HighestLevelPurchar() const;
    void SetHighestLevelPurchar(int value);
    int WasBoughtAmount() const;
    void SetWasBoughtAmount(int value);  // stores the counter, then refreshes

    void UpdateUiOfButton();
    void UpdateFollowPlayerMoney(double) { UpdateUiOfButton(); }
    void UpdateWasBought(const TowerSO&) { UpdateUiOfButton(); }
    void OnRewardAdsLoaded();
    void OnRewardAdsNotLoaded();
    void SpawnBtn();
    void CreateTower();
    void OnRewardAdsSuccess();

    void OnPointerClick(Engine::PointerEventData&) override { SpawnBtn(); }
    void OnEnable() override;
    void Start() override;

  private:
};

}  // namespace Ostmere
