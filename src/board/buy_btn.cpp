/*
 * Keeps the buy button's level, price and looks in step with the player's progress, and carries
 * out the purchase. The events connected in OnEnable all end in UpdateUiOfButton, which recomputes
 * lv and price from the GameManager's counters; SpawnBtn and CreateTower then use those cached
 * fields. The purchase counter and highest level live in the GameManager, not here, so the button
 * holds only derived values and the ad flag.
 */
#include "board/buy_btn.h"

#include <algorithm>
#include <cmath>

#include "board/board_links.h"
#include "board/match_manager.h"
#include "board/merge_ui_handler.h"
#include "board/tower_creater.h"
#include "board/tower_ui.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/pool/object_pooler_manager.h"
#include "core/service_links.h"
#include "core/utility/game_utility.h"
#include "core/utility/saturating.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace Ostmere {

namespace {
bool InTutorial() {
    auto* gm = GameManager::Instance();
    return gm && gm->currentGameState == GameStates::Tutorial;
}
}  // namespace

int BuyBtn::HighestLevelPurchar() const {
    auto* gm = GameManager::Instance();
    return gm ? gm->HighestLevel() : 1;
}
void BuyBtn::SetHighestLevelPurchar(int value) {
    if (auto* gm = GameManager::Instance()) gm->SetHighestLevel(value);
}
int BuyBtn::WasBoughtAmount() const {
    auto* gm = GameManager::Instance();
    return gm ? gm->WasBought() : 0;
}
// The refresh is what moves the price on, so a counter changed by another route needs its own
// UpdateUiOfButton.
void BuyBtn::SetWasBoughtAmount(int value) {
    if (auto* gm = GameManager::Instance()) gm->SetWasBought(value);
    UpdateUiOfButton();
}

void BuyBtn::OnEnable() {
    ListenWhileEnabled(
        EventManager::OnNewHighestTowerLevel().Connect([this] { UpdateUiOfButton(); }));
    ListenWhileEnabled(EventManager::OnSpawnNewTower().Connect(
        [this](const TowerSO& so) { UpdateWasBought(so); }));
    ListenWhileEnabled(
        GameManager::OnMoneyChange().Connect([this](double m) { UpdateFollowPlayerMoney(m); }));
    auto& links = BoardLinks::Current();
    ListenWhileEnabled(links.onRewardAdsLoaded.Connect([this] { OnRewardAdsLoaded(); }));
    ListenWhileEnabled(links.onRewardAdsNotLoaded.Connect([this] { OnRewardAdsNotLoaded(); }));
}

void BuyBtn::Start() {
    // Until the ad layer reports a change, ask it once how things stand.
    rewardAdsReady = ServiceCalls::RewardAdsReady();
    // Writes the stored counter back unchanged, just for the refresh that comes with it.
    SetWasBoughtAmount(WasBoughtAmount());
}

void BuyBtn::UpdateUiOfButton() {
    // Highest level 8 sells level 3; any level up to 6 sells level 1.
    lv = std::max(Pellum::SaturatingAdd(HighestLevelPurchar(), -5), 1);
    // Rounded to a whole number here, so the price shown, compared and paid is the same; in the
    // default rounding mode 12.5 becomes 12.
    price = std::nearbyint(MatchManager::MathPriceTower(WasBoughtAmount()));
    if (priceTxt) priceTxt->text = Pellum::GameUtility::SimpleText(price, 1);
    const int level = static_cast<int>(lv);
    if (levelTxt) levelTxt->text = "Lv." + std::to_string(level);
    if (auto* creater = TowerCreater::Instance())
        if (auto avatar = creater->GetAvatarByLevel(level); avatar && currentBuyAvatar)
            currentBuyAvatar->sprite = *avatar;
    auto* gm = GameManager::Instance();
    const double money = gm ? gm->PlayerMoney() : 0;
    // Strictly greater, matching the test in SpawnBtn: money equal to the price is enough.
    if (grayScale) grayScale->SetActive(price > money);
    if (byAds) byAds->SetActive(price > money && rewardAdsReady);
    EventManager::OnUpdatePriceTower().Raise(price);
}

void BuyBtn::OnRewardAdsLoaded() {
    rewardAdsReady = true;
    UpdateUiOfButton();
}

void BuyBtn::OnRewardAdsNotLoaded() {
    rewardAdsReady = false;
    UpdateUiOfButton();
}

void BuyBtn::SpawnBtn() {
    auto* bench = MergeUiHandler::Instance();
    auto* gm = GameManager::Instance();
    // The free slot is checked before any money is taken, so a full bench costs nothing and shows
    // no message.
    if (!bench || !gm || !bench->HaveBaseEmpty()) return;
    if (gm->PlayerMoney() < price) {
        if (rewardAdsReady && !InTutorial()) {
            BoardCalls::OpenVipReward();
        } else {
            BoardCalls::ShowLog(GameConfig::NOT_ENOUGH_MONEY_TEXT, kNotEnoughMoneySize);
        }
        return;
    }
    // Payment and creation come before the counter goes up, because that refresh replaces price
    // with the cost of the next purchase.
    gm->SetPlayerMoney(gm->PlayerMoney() - price);
    CreateTower();
    SetWasBoughtAmount(Pellum::SaturatingAdd(WasBoughtAmount(), 1));
    BoardCalls::PlaySfx(GameConfig::APPEAR_SOUND, 0.7f);
    BoardCalls::PlaySfx(GameConfig::TAP_SOUND, 0.7f);
    if (InTutorial()) BoardCalls::Tutorial(TutorialSignal::Tutorial_BuyTowerSuccess);
}

// Shared by the paid and the rewarded route, so it touches neither the money nor the purchase
// counter.
void BuyBtn::CreateTower() {
    auto* bench = MergeUiHandler::Instance();
    auto* creater = TowerCreater::Instance();
    if (!bench || !creater) return;
    auto name = creater->GetNameOfLevel(static_cast<int>(lv));
    if (!name) return;
    TowerUi* made = bench->CreateTowerUiByName(*name, bench->BaseEmptyIndex(), false);
    if (!made) return;
    if (auto* pools = ObjectPoolerManager::Instance())
        pools->GetVFX(ObjectPoolerManager::SmokeVfx, UiToWorld(made->gameObject(), -1));
}

// The free turret leaves the counter alone, so the next price does not rise because of it.
void BuyBtn::OnRewardAdsSuccess() {
    CreateTower();
}

}  // namespace Ostmere
