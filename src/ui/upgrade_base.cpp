/*
 * Sells the next level of the army base, for money or for a rewarded ad. Money changes and
 * ad-availability signals both end in UpgradeStats, which rebuilds the button's look from the
 * managers' current state. A press either pays and upgrades at once or asks the HUD to open the
 * offer panel, whose ad reward runs the same Upgrade helper and then refreshes the button it was
 * given. The base manager owns level and price; the button only keeps a copy of the price for
 * display.
 */
#include "ui/upgrade_base.h"

#include "board/board_links.h"
#include "combat/army_base_manager.h"
#include "combat/battle_flags.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/service_links.h"
#include "core/utility/game_utility.h"
#include "core/utility/log_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/game_play_ui_controller.h"
#include "ui/sound_manager.h"
#include "ui/ui_action.h"

namespace Ostmere {

namespace {

// Falls back to level 1 when there is no manager or no current base, so the labels still have a
// number to show.
int BaseLevel() {
    auto* base = ArmyBaseManager::Instance();
    return base && base->currentArmyBase ? base->currentArmyBase->level : 1;
}

bool HasNextLevel() {
    auto* base = ArmyBaseManager::Instance();
    return base && base->HasNextLevel();
}

// The base-upgrade lesson has reached its goal once the base went up a level; the half-health
// skill offer waits for this.
void Upgrade() {
    auto* base = ArmyBaseManager::Instance();
    if (!base) return;
    // UpgradeBase reports nothing that is used here, so success is read from the current base
    // having become a different object. An upgrade that leaves it unchanged does not complete the
    // lesson.
    const ArmyBaseSO* before = base->currentArmyBase;
    base->UpgradeBase();
    auto* gm = GameManager::Instance();
    if (gm && base->currentArmyBase != before) gm->m_PlayerData.successUpgradeBaseTutorial = true;
}

}  // namespace

// ---- the button ----

double UpgradeBtn::GetPrice() const {
    auto* base = ArmyBaseManager::Instance();
    return base ? base->GetUpgradePrice() : 0.0;
}

// Money equal to the price counts as affordable: at price 50, a balance of 50 shows the ping and
// 49 shows the grey overlay. Without a game manager the balance is taken as 0.
void UpgradeBtn::UpgradeStats() {
    if (auto* t = levelTxt.Get()) t->text = "Lv." + std::to_string(BaseLevel());
    price = GetPrice();
    if (auto* t = priceTxt.Get()) t->text = Pellum::GameUtility::SimpleText(price, 1);
    auto* gm = GameManager::Instance();
    const double money = gm ? gm->PlayerMoney() : 0;
    if (auto* g = grayScale.Get()) g->SetActive(price > money);
    // The ad badge needs both conditions, so it goes away as soon as the player can pay, even
    // while an ad is ready.
    if (auto* b = byAds.Get()) b->SetActive(price > money && rewardAdsReady);
    if (auto* p = ping.Get()) p->gameObject().SetActive(price <= money);
}

void UpgradeBtn::Awake() {
    auto* gm = GameManager::Instance();
    // The saved flag keeps the button in its laid-out place once the lesson is done. Without a
    // game manager it is moved out as for a new player.
    if (gm && gm->m_PlayerData.successUpgradeBaseTutorial) return;
    if (auto* action = uiAction.Get()) transform().SetLocalPosition(action->GetOutPos());
}

void UpgradeBtn::OnEnable() {
    ListenWhileEnabled(OfferLinks::Current().tutorial_StartUpgradeBase.Connect([this] {
        if (auto* action = uiAction.Get()) action->GoIn();
    }));
    // The amount passed along is ignored because UpgradeStats reads the balance itself.
    ListenWhileEnabled(GameManager::OnMoneyChange().Connect([this](double) { UpgradeStats(); }));
    auto& links = BoardLinks::Current();
    ListenWhileEnabled(links.onRewardAdsLoaded.Connect([this] {
        rewardAdsReady = true;
        UpgradeStats();
    }));
    ListenWhileEnabled(links.onRewardAdsNotLoaded.Connect([this] {
        rewardAdsReady = false;
        UpgradeStats();
    }));
}

void UpgradeBtn::Start() {
    // The ad manager reports changes as they come; until the first, ask how things stand.
    const auto& ready = AdLinks::Current().isRewardAdsReady;
    // The query may be unset, so it is tested before it is called; unset counts as no ad ready.
    rewardAdsReady = ready && ready();
    UpgradeStats();
    if (Engine::RectTransform* p = ping.Get()) {
        sequence = runtime().Get<Engine::TweenManager>().CreateSequence();
        // Each pass waits 1 s and then shakes for 0.3 s, repeating without end.
        sequence.AppendInterval(1.0f)
            .Append(Engine::DOShakeRotation(p->transform(), 0.3f, {0, 0, 25}, 5, 1, true))
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetUpdate(true)
            .SetTarget(Engine::TweenTarget(&p->transform(), p->gameObject().Life()));
    }
}

void UpgradeBtn::OnDestroy() {
    // The sequence loops forever and would not finish by itself, so it is ended with the button.
    sequence.Kill();
}

void UpgradeBtn::SpawnBtn() {
    if (!HasNextLevel()) return;
    if (BattleFlags::MatchEnded()) {
        LogUtils::Log("UpgradeBtn: the wave is over; the base upgrades once the next one starts");
        return;
    }
    auto* gm = GameManager::Instance();
    // The cost is fixed before upgrading, since GetPrice answers for the following level
    // afterwards.
    const double cost = GetPrice();
    if (gm && gm->PlayerMoney() >= cost) {
        Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
        gm->SetPlayerMoney(gm->PlayerMoney() - cost);
        Upgrade();
        // Money was written before the level went up, so any refresh it caused still showed the
        // old level and price.
        UpgradeStats();
        return;
    }
    auto* hud = GamePlayUIController::Instance();
    if (rewardAdsReady) {
        if (hud) hud->eventObserver.UpgradeBaseUiOpen(*this);
        return;
    }
    if (hud)
        hud->showLogUI.ShowLog(GameConfig::NOT_ENOUGH_MONEY_TEXT, std::nullopt,
                               kNotEnoughMoneySize);
}

void UpgradeBtn::ShowPopupWith10Per() {
    if (!HasNextLevel() || !rewardAdsReady) return;
    if (auto* hud = GamePlayUIController::Instance()) hud->eventObserver.UpgradeBaseUiOpen(*this);
}

// ---- the offer panel ----

void UpgradeBaseUIHandler::SetUpgradeBtn(UpgradeBtn& button) {
    // Kept as a reference that is checked again on use, because the button may be gone by the time
    // the ad finishes.
    upgradeBtn = button.SelfRef<UpgradeBtn>();
}

Engine::Routine UpgradeBaseUIHandler::OnTurnOn(std::string /*value*/) {
    BeforeShow();
    co_await Engine::NextFrame();
    Show();
}

// Clearing wasRewarded lets a reopened panel grant again. The next level is simply level + 1; both
// ways the button opens the panel check first that a next level exists.
void UpgradeBaseUIHandler::BeforeShow() {
    wasRewarded = false;
    const int level = BaseLevel();
    if (auto* t = currentLevelTxt.Get()) t->text = std::to_string(level);
    if (auto* t = nextLevelTxt.Get()) t->text = std::to_string(level + 1);
    OfferAnim::ZeroScale({popup.Get(), claimBtn.Get(), claimx2Btn.Get()});
}

void UpgradeBaseUIHandler::Show() {
    // The callback runs after the pop-in, when the panel may already be destroyed, so it holds a
    // checked reference instead of this.
    Engine::Ref<UpgradeBaseUIHandler> self = SelfRef<UpgradeBaseUIHandler>();
    OfferAnim::PopIn(popup.Get(), fadeInDur, [self] {
        if (auto* p = self.Get()) p->ClaimBtnAnim();
    });
}

void UpgradeBaseUIHandler::Claimx2Btn() {
    if (wasRewarded) return;
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    ServiceCalls::SendNormalEvent("upgrade_reward_click",
                                  {{"UpgradeReward", std::string("Click")}});
    AskRewardAd("OnUpgradeBase");
}

void UpgradeBaseUIHandler::OnRewardAdsSuccess() {
    // An ad that reports twice, or after the decline, upgrades nothing more.
    if (wasRewarded) return;
    // Set before the upgrade and the calls after it, so a repeated report finds the reward already
    // taken.
    wasRewarded = true;
    Upgrade();
    if (auto* b = upgradeBtn.Get()) b->UpgradeStats();
    ServiceCalls::SendNormalEvent("Done_upgrade_reward",
                                  {{"DoneUpgradeReward", std::string("Success")}});
    TurnOff();
}

nlohmann::json UpgradeBaseUIHandler::Describe() {
    auto out = AdOrDeclineOffer::Describe();
    out["currentLevel"] = currentLevelTxt ? currentLevelTxt->text : "";
    out["nextLevel"] = nextLevelTxt ? nextLevelTxt->text : "";
    return out;
}

}  // namespace Ostmere
