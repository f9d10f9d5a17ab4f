/*
 * Decides how each turret card is sold, shows its price and stats, and carries out purchases.
 * ShowCads sorts the cards into coin, ad and locked when the panel opens and again when a new
 * highest level is reached; between those moments each card follows money changes by itself to
 * update its grey cover. A purchase by either route raises the level's counter in the player
 * record, from which UpdatePrice derives the next price. The panel also shows the Mrec on opening
 * and hides it on closing, and ShopBtn opens the panel from the HUD.
 */
#include "ui/shop_ui.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "board/merge_ui_handler.h"
#include "combat/match_formulas.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/utility/game_utility.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/game_play_ui_controller.h"
#include "ui/sound_manager.h"
#include "ui/ui_space.h"

namespace Ostmere {

namespace {

void Show(const Engine::Ref<Engine::GameObject>& obj, bool on) {
    if (auto* o = obj.Get()) o->SetActive(on);
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}

double Money() {
    auto* gm = GameManager::Instance();
    return gm ? gm->PlayerMoney() : 0;
}

void Mrec(bool show) {
    const auto& links = HudLinks::Current();
    const auto& fn = show ? links.showMrec : links.hideMrec;
    if (fn) fn();
}

}  // namespace

// ---- one card ----

int TowerCad::ThisTowerWasBought() const {
    auto* gm = GameManager::Instance();
    if (!gm || towerSO.level < 1) return 0;
    const auto& counts = gm->m_PlayerData.wasBoughts;
    // Levels count from 1 and the record from 0, so level 3 reads counts[2]. The check on level
    // above keeps the subtraction from going below zero and wrapping to a huge index.
    const auto i = static_cast<std::size_t>(towerSO.level - 1);
    return i < counts.size() ? counts[i] : 0;
}

void TowerCad::SetThisTowerWasBought(int value) {
    if (auto* gm = GameManager::Instance(); gm && towerSO.level >= 1) {
        auto& counts = gm->m_PlayerData.wasBoughts;
        const auto i = static_cast<std::size_t>(towerSO.level - 1);
        // A level beyond the end of the record is not added, so its counter goes on reading as 0.
        if (i < counts.size()) counts[i] = value;
    }
    // The price is worked out from the counter, so it has to be refreshed after the write.
    UpdatePrice();
}

void TowerCad::OnEnable() {
    ListenWhileEnabled(GameManager::OnMoneyChange().Connect([this](double v) { UpdateVisual(v); }));
}

void TowerCad::ShowCad(bool isShow) {
    isActive = isShow;
    // Each card is first reset to a coin sale. ShowCads then turns one card into the ad card, so
    // BuyByAds must come after this call or it would be undone.
    buyByAds = false;
    Show(byCoin, true);
    Show(byAds, false);
    // The price must be current before the next line compares it with the player's money.
    UpdatePrice();
    Show(grayScale, price > Money());
    Show(locked, !isShow);
}

void TowerCad::ShowStat(bool isShow) {
    statShown = isShow;
    if (auto* img = avatar.Get()) {
        img->sprite = towerSO.avatar;
        // Black tints the sprite down to its outline, which keeps the turret's shape but hides its
        // look. The level number below is shown in either case.
        img->color = isShow ? Engine::Color::White() : Engine::Color(0, 0, 0, 1);
    }
    SetText(damegeTxt, isShow ? Pellum::GameUtility::SimpleText(towerSO.damege, 1) : "???");
    SetText(atkSpeedTxt, isShow ? fmt::format("{}", towerSO.attackRate) : "???");
    SetText(levelTxt, fmt::format("{}", towerSO.level));
}

void TowerCad::BuyByAds() {
    buyByAds = true;
    Show(byAds, true);
    Show(byCoin, false);
    // An ad costs no money: the grey "too dear" cover does not apply.
    Show(grayScale, false);
}

void TowerCad::UpdatePrice() {
    // Rounded to a whole amount once, so the affordability check, the label and the charge all
    // work from the same number.
    price = std::nearbyint(MatchFormulas::MathPriceTower(ThisTowerWasBought()));
    SetText(priceTxt, Pellum::GameUtility::SimpleText(price, 1));
}

void TowerCad::UpdateVisual(double) {
    // Runs on each money change while the card is enabled; the buyByAds test keeps the grey cover
    // from coming back on the ad card.
    Show(grayScale, !buyByAds && price > Money());
}

void TowerCad::BuyBtn() {
    if (!isActive) return;
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    auto* bench = MergeUiHandler::Instance();
    // Checked before any payment or ad, so a full bench costs the player nothing.
    if (!bench || !bench->HaveBaseEmpty()) return;
    auto* gm = GameManager::Instance();
    if (!gm) return;
    if (buyByAds) {
        gm->ShowRewardAds(
            [self = SelfRef<TowerCad>()] {
                if (auto* c = self.Get()) c->OnRewardAdsSuccess();
            },
            {}, "OnBuyOnShopByAds");
        return;
    }
    auto* hud = GamePlayUIController::Instance();
    if (gm->PlayerMoney() < price) {
        if (hud) hud->showLogUI.ShowLog(GameConfig::NOT_ENOUGH_MONEY_TEXT, std::nullopt, 70);
        return;
    }
    if (hud) {
        // The floating "-price" text starts at the buy button, or at the card itself if no button
        // is set.
        Engine::Vec3 at = buyBtn ? buyBtn->transform().position() : transform().position();
        hud->showLogUI.ShowLogCoin("-" + Pellum::GameUtility::SimpleText(price, 1),
                                   UiSpace::CanvasToWorld({at.x, at.y}), std::nullopt, 60);
    }
    // The charge must come before the counter goes up, because SetThisTowerWasBought replaces
    // price with that of the next purchase.
    gm->SetPlayerMoney(gm->PlayerMoney() - price);
    SetThisTowerWasBought(ThisTowerWasBought() + 1);
    CreateTower();
}

void TowerCad::OnRewardAdsSuccess() {
    CreateTower();
    // A turret won by an ad counts like a bought one, so it also raises the level's later coin
    // price.
    SetThisTowerWasBought(ThisTowerWasBought() + 1);
}

void TowerCad::CreateTower() {
    auto* bench = MergeUiHandler::Instance();
    // The ad may end after the bench has filled up: nothing is lost but the turret.
    if (!bench || !bench->HaveBaseEmpty()) return;
    bench->CreateTowerUiByName(towerSO.towerName, bench->BaseEmptyIndex(), false);
}

std::string TowerCad::SaleState() const {
    if (!isActive) return "locked";
    return buyByAds ? "ads" : "coin";
}

// ---- the panel ----

void ShopUIHandler::Awake() {
    UiHandler::Awake();
    // The callback captures this, so OnDestroy has to remove it by the id kept here, or the report
    // would call into a destroyed panel. A closed panel adds nothing to the report.
    report_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        if (!IsOpen()) return;
        nlohmann::json cards = nlohmann::json::array();
        for (auto& ref : towerCads) {
            auto* c = ref.Get();
            if (!c) continue;
            nlohmann::json card = {{"level", c->towerSO.level},
                                   {"sale", c->SaleState()},
                                   {"price", c->price},
                                   {"stats", c->statShown},
                                   {"grey", c->grayScale && c->grayScale->activeSelf()}};
            cards.push_back(std::move(card));
        }
        out["shop"] = std::move(cards);
    });
}

void ShopUIHandler::OnDestroy() {
    // TryGet allows for a report service that is already gone at this point.
    if (auto* r = runtime().TryGet<Engine::StateReport>()) r->Remove(report_);
    UiHandler::OnDestroy();
}

void ShopUIHandler::OnEnable() {
    ListenWhileEnabled(EventManager::OnNewHighestTowerLevel().Connect([this] { ShowCads(); }));
}

Engine::Routine ShopUIHandler::OnTurnOn(std::string /*value*/) {
    Mrec(true);
    ShowCads();
    co_await Engine::NextFrame();
}

void ShopUIHandler::ShowCads() {
    auto* gm = GameManager::Instance();
    const int highest = gm ? gm->HighestLevel() : 1;
    // With highest level 8, b is 3: cards 0 to 2 sell for coins, card 3 for an ad, and the cards
    // from 4 on are locked. Stats show on cards 0 to 7. The cards must be listed in level order
    // from level 1, because the rule goes by position in the list and not by towerSO.level.
    const int b = std::max(highest - 5, 1);
    for (std::size_t n = 0; n < towerCads.size(); ++n) {
        auto* c = towerCads[n].Get();
        if (!c) continue;
        const int i = static_cast<int>(n);
        c->ShowCad(i <= b);
        // Must follow ShowCad, which has just put the card back to a coin sale.
        if (i == b) c->BuyByAds();
        c->ShowStat(i < 2 || i < highest);
    }
}

void ShopUIHandler::TurnOff() {
    Mrec(false);
    UiHandler::TurnOff();
}

void ShopUIHandler::CloseBtn() {
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    TurnOff();
}

// ---- the HUD's button ----

void ShopBtn::Start() {
    Show(ping, false);
}

void ShopBtn::OnEnable() {
    ListenWhileEnabled(EventManager::OnNewTurretToShopBtn().Connect([this] { OnHit(); }));
}

void ShopBtn::OnClickShopBtn() {
    auto* gm = GameManager::Instance();
    // The shop stays shut during the tutorial, and the early return leaves the dot as it is.
    if (gm && gm->currentGameState == GameStates::Tutorial) return;
    if (auto* hud = GamePlayUIController::Instance()) hud->ShopUiOpen();
    Show(ping, false);
}

void ShopBtn::OnHit() {
    wobble_.Start(*this, ping);
}

}  // namespace Ostmere
