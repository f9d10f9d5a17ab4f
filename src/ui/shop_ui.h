// The shop: one card per turret level. With H the highest level ever reached and b = max(H - 5, 1),
// levels 1 .. b sell for money, level b + 1 for a rewarded ad, the rest are locked; stats show for
// levels 1 and 2 and up to H, the others are black silhouettes with "???". A level's price rises
// with each purchase through the same counter the bench's buy button uses. A purchase lands in the
// first free bench slot; with the bench full the card only plays its tap.
//
// The shop button on the HUD wobbles and shows its "new" dot when a new turret reaches the shop.
#pragma once

#include <string>
#include <vector>

#include "board/tower_so.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "ui/new_item_wobble.h"
#include "ui/ui_handler.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Ostmere {

class TowerCad : public Engine::Component {
  public:
    TowerSO towerSO;
    Engine::Ref<Engine::Image> avatar;
    Engine::Ref<Engine::Text> damegeTxt, atkSpeedTxt, levelTxt, priceTxt;
    Engine::Ref<Engine::GameObject> grayScale, byCoin, byAds, buyBtn, locked;
    bool isActive = false;
    double price = 0;
    bool buyByAds = false;
    bool statShown = false;  // for `print state`

    // The purchase counter of this card's level; 0 while the record has no entry for it.
    int ThisTowerWasBought() const;
    void SetThisTowerWasBought(int value);

    void ShowCad(bool isShow);
    void ShowStat(bool isShow);
    void BuyByAds();
    void UpdatePrice();
    void UpdateVisual(double);
    void BuyBtn();
    void OnRewardAdsSuccess();

    // "coin", "ads" or "locked".
    std::string SaleState() const;

    void OnEnable() override;

  private:
    void CreateTower();
};

class ShopUIHandler : public UiHandler {
  public:
    std::vector<Engine::Ref<TowerCad>> towerCads;
    Engine::Ref<Engine::RectTransform> popRect;  // not used

    void ShowCads();
    void TurnOff() override;
    void CloseBtn();

    void OnEnable() override;
    void Awake() override;
    void OnDestroy() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;

  private:
    std::uint64_t report_ = 0;
};

class ShopBtn : public Engine::Component {
  public:
    Engine::Ref<Engine::GameObject> ping;

    void OnClickShopBtn();
    void OnHit();

    void Start() override;
    void OnEnable() override;

  private:
    NewItemWobble wobble_;
};

}  // namespace Ostmere
