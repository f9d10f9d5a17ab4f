// EventObserver: the gameplay screen's registry of pop-up panels. The HUD controller owns one and
// wires its panel references; other parts of the game open a panel through it for an event or a
// button without knowing the panel itself.
//
// Three panels are handed something before they open (a reward, the box button, the upgrade
// button); they take it through the small interfaces below. Two answers come from services that
// live elsewhere — the maker's rating prompt and the player's privacy consent — and are reached
// through the per-runtime links, which their owners connect.
#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "ui/ui_handler.h"

namespace Ostmere {

struct TowerSO;
class BoxBtn;
class UpgradeBtn;
class GamePlayUIController;

// Implemented by the bonus-pack offer: the reward it shows and pays.
class IRewardReadyPanel {
  public:
    virtual ~IRewardReadyPanel() = default;
    virtual void Ready(double reward) = 0;
};
// Implemented by the super-mode offer of the auto-spawn box.
class IBoxBtnPanel {
  public:
    virtual ~IBoxBtnPanel() = default;
    virtual void SetBoxBtn(BoxBtn& boxBtn) = 0;
};
// Implemented by the base-upgrade offer.
class IUpgradeBtnPanel {
  public:
    virtual ~IUpgradeBtnPanel() = default;
    virtual void SetUpgradeBtn(UpgradeBtn& upgradeBtn) = 0;
};

struct EventObserverLinks {
    // Asks the maker services for the rating pop-up; unconnected while they do not exist.
    std::function<void()> showRatePopup;
    // The privacy consent, for a test that has no game manager. Unconnected, the game manager's
    // record answers; without either, consent counts as not given, so the consent panel is never
    // skipped by accident.
    std::function<bool()> isAgree;

    static EventObserverLinks& Current();  // of the current runtime
};

class EventObserver {
  public:
    explicit EventObserver(GamePlayUIController* owner = nullptr) : controller(owner) {}

    GamePlayUIController* controller;  // the HUD that owns this registry

    // ---- panels, designer-wired ----
    Engine::Ref<UiHandler> settingUIHandler;
    Engine::Ref<UiHandler> previewNewTowerUiHandlerType2;
    Engine::Ref<UiHandler> shopUIHandler;
    Engine::Ref<UiHandler> bonusPackUIHandler;
    Engine::Ref<UiHandler> superAutoSpawnUIHandler;
    Engine::Ref<UiHandler> privacyPolicyUIHandler;
    Engine::Ref<UiHandler> vipRewardUIHandler;
    Engine::Ref<UiHandler> upgradeBaseUIHandler;
    Engine::Ref<UiHandler> previewNewMonsterUIHandler;
    Engine::Ref<UiHandler> monstersBookUIHandler;
    Engine::Ref<UiHandler> bonusSkillUIHandler;

    // The preview shows the newest kind by itself; the turret passed is not needed.
    void PreviewNewTowerOpen(const TowerSO& towerSO);
    void BonusPackUiOpen(double _reward);
    void SuperAutoSpawnUiOpen(BoxBtn& _boxBtn);
    // Opens the consent panel only while the player has not agreed.
    void PrivacyUiOpen();
    // The rating prompt is asked for when the fourth wave of a level starts; whether it shows is
    // the maker services' decision.
    void ShowRatePopup(int waveId, int totalEnemy);
    void VipRewardUiOpen();
    void UpgradeBaseUiOpen(UpgradeBtn& _upgradeBtn);
    void NewMonsterUiOpen(const std::string& monsterName);
    void MonsterBookUiOpen();
    void BonusSkillUiOpen();
};

}  // namespace Ostmere
