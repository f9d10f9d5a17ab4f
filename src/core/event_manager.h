// EventManager: the hub of game events through which the battle, the board, the buttons and the
// panels learn of each other's changes without holding references. The events belong to the
// runtime, not to the scene object, so they work whether or not an EventManager exists; each starts
// with one handler that does nothing, so raising one never needs an emptiness test.
//
// Each event names the classes that raise it; nobody else can. Listeners connect when they become
// active and keep the connection with ListenWhileEnabled, which drops it when they become inactive
// or go away, so a listener is never called after it is gone.
#pragma once

#include <string>

#include "core/game_manager/singleton.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Ostmere {

struct TowerSO;
// The raisers, named only: each lives in a layer above this one.
class TowerCreater;
class MergeUiHandler;
class MatchManager;
class BuyBtn;
class EnemyCreater;
class EnemyController;
class ArmyBaseManager;
class PreviewNewTowerUiHandlerType2;
class PreviewNewMonsterUIHandler;

class EventManager : public Singleton<EventManager> {
  public:
    // The registered manager of the current runtime, or null.

    // ---- events of the current runtime ----
    // A turret was created on the board or in a bench slot.
    static Engine::OwnedEvent<void(const TowerSO&), TowerCreater, MergeUiHandler>&
    OnSpawnNewTower();
    // A turret kind is owned for the first time.
    static Engine::OwnedEvent<void(const TowerSO&), MatchManager>& OnPurchasedNewTower();
    static Engine::OwnedEvent<void(), MatchManager>& OnNewHighestTowerLevel();
    // The buy button's new price.
    static Engine::OwnedEvent<void(double), BuyBtn>& OnUpdatePriceTower();
    // Waves already won in this level (0 for the first), enemies in the wave.
    static Engine::OwnedEvent<void(int, int), EnemyCreater>& OnStartNewWave();
    // The dead enemy's name.
    static Engine::OwnedEvent<void(const std::string&), EnemyController>& OnEnemyDie();
    static Engine::OwnedEvent<void(), EnemyCreater>& OnWaveComplete();
    static Engine::OwnedEvent<void(), ArmyBaseManager>& OnWaveFaile();
    static Engine::OwnedEvent<void(), EnemyCreater>& OnLevelComplete();
    // Raised by the previews when they close into the shop or book button; the shop and the
    // monster book join these owners when they are written.
    static Engine::OwnedEvent<void(), EventManager, PreviewNewTowerUiHandlerType2>&
    OnNewTurretToShopBtn();
    static Engine::OwnedEvent<void(), EventManager, PreviewNewMonsterUIHandler>&
    OnNewMonsterToBookBtn();
    static Engine::OwnedEvent<void(), EnemyCreater>& OnShowTutorialUseSkill();
};

}  // namespace Ostmere
