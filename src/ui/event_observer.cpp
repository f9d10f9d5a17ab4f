/*
 * Opens the gameplay screen's pop-ups on request. A panel call resolves its reference through
 * Panel, which logs a missing one so that the caller can simply return, then hands over any data
 * and turns the panel on. Consent and the rating prompt consult EventObserverLinks first, because
 * their answers come from outside.
 */
#include "ui/event_observer.h"

#include <string>

#include "core/game_manager/game_manager.h"
#include "core/utility/log_utils.h"
#include "engine/core/runtime.h"

namespace Ostmere {

namespace {

// A panel reference that was never wired, or whose object is gone, is a scene-building fault:
// say which one, and carry on without it.
UiHandler* Panel(const Engine::Ref<UiHandler>& ref, const char* field) {
    UiHandler* panel = ref.Get();
    if (!panel) LogUtils::Log(fmt::format("EventObserver: {} is not set", field));
    return panel;
}

}  // namespace

EventObserverLinks& EventObserverLinks::Current() {
    return Engine::Runtime::Current().Get<EventObserverLinks>();
}

void EventObserver::PreviewNewTowerOpen(const TowerSO& /*towerSO*/) {
    if (auto* p = Panel(previewNewTowerUiHandlerType2, "previewNewTowerUiHandlerType2"))
        p->TurnOn();
}

void EventObserver::BonusPackUiOpen(double _reward) {
    auto* p = Panel(bonusPackUIHandler, "bonusPackUIHandler");
    if (!p) return;
    // The interface is unrelated to UiHandler, so this casts across to another base of the panel's
    // real class and succeeds only if that class has both. The reward goes in before TurnOn, so it
    // is there when opening begins. A panel that fails the cast is logged and still opens.
    if (auto* ready = dynamic_cast<IRewardReadyPanel*>(p))
        ready->Ready(_reward);
    else
        LogUtils::Log("EventObserver: bonusPackUIHandler takes no reward");
    p->TurnOn();
}

void EventObserver::SuperAutoSpawnUiOpen(BoxBtn& _boxBtn) {
    auto* p = Panel(superAutoSpawnUIHandler, "superAutoSpawnUIHandler");
    if (!p) return;
    if (auto* holder = dynamic_cast<IBoxBtnPanel*>(p))
        holder->SetBoxBtn(_boxBtn);
    else
        LogUtils::Log("EventObserver: superAutoSpawnUIHandler takes no box button");
    p->TurnOn();
}

void EventObserver::PrivacyUiOpen() {
    const auto& isAgree = EventObserverLinks::Current().isAgree;
    const GameManager* gm = GameManager::Instance();
    // A connected link wins over the game manager's record. With neither, gm is null and the
    // result is false, so the panel opens.
    const bool agreed = isAgree ? isAgree() : gm && gm->m_PlayerData.isAgree;
    if (agreed) return;
    if (auto* p = Panel(privacyPolicyUIHandler, "privacyPolicyUIHandler")) p->TurnOn();
}

void EventObserver::ShowRatePopup(int waveId, int /*totalEnemy*/) {
    // Waves count from 0, so 3 is the fourth; the start of another wave asks nothing.
    if (waveId != 3) return;
    const auto& show = EventObserverLinks::Current().showRatePopup;
    if (show) show();
}

void EventObserver::VipRewardUiOpen() {
    if (auto* p = Panel(vipRewardUIHandler, "vipRewardUIHandler")) p->TurnOn();
}

void EventObserver::UpgradeBaseUiOpen(UpgradeBtn& _upgradeBtn) {
    auto* p = Panel(upgradeBaseUIHandler, "upgradeBaseUIHandler");
    if (!p) return;
    if (auto* holder = dynamic_cast<IUpgradeBtnPanel*>(p))
        holder->SetUpgradeBtn(_upgradeBtn);
    else
        LogUtils::Log("EventObserver: upgradeBaseUIHandler takes no upgrade button");
    p->TurnOn();
}

void EventObserver::NewMonsterUiOpen(const std::string& monsterName) {
    if (auto* p = Panel(previewNewMonsterUIHandler, "previewNewMonsterUIHandler"))
        p->TurnOn(monsterName);
}

void EventObserver::MonsterBookUiOpen() {
    if (auto* p = Panel(monstersBookUIHandler, "monstersBookUIHandler")) p->TurnOn();
}

void EventObserver::BonusSkillUiOpen() {
    if (auto* p = Panel(bonusSkillUIHandler, "bonusSkillUIHandler")) p->TurnOn();
}

}  // namespace Ostmere
