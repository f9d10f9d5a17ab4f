// EventManager: the hub of game events through which the battle, the board, the buttons and the
// panels learn of each other's changes without holding references. The events belong to the
// runtime, not to the scene object, so they work whether or not an EventManager exists; each starts
// with one handler that does nothing, so raising one never needs an emptiness test. Listeners add
// their handler when they become active and remove it (by its token) when they become inactive: a
// destroyed listener that forgot to remove itself stays registered.
#pragma once

#include <string>

#include "core/game_manager/singleton.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Ostmere {

struct TowerSO;

class EventManager : public Singleton<EventManager> {
  public:
    // The registered manager of the current runtime, or null.

    // ---- events of the current runtime ----
    // A turret was created on the board or in a bench slot.
    static Engine::Event<const TowerSO&>& OnSpawnNewTower();
    // A turret kind is owned for the first time.
    static Engine::Event<const TowerSO&>& OnPurchasedNewTower();
    static Engine::Event<>& OnNewHighestTowerLevel();
    // The buy button's new price.
    static Engine::Event<double>& OnUpdatePriceTower();
    // Waves already won in this level (0 for the first), enemies in the wave.
    static Engine::Event<int, int>& OnStartNewWave();
    // The dead enemy's name.
    static Engine::Event<const std::string&>& OnEnemyDie();
    static Engine::Event<>& OnWaveComplete();
    static Engine::Event<>& OnWaveFaile();
    static Engine::Event<>& OnLevelComplete();
    static Engine::Event<>& OnNewTurretToShopBtn();
    static Engine::Event<>& OnNewMonsterToBookBtn();
    static Engine::Event<>& OnShowTutorialUseSkill();
};

}  // namespace Ostmere
