/*
 * Holds one set of game events for each runtime and hands out references to them through static
 * accessors. A raiser or listener calls an accessor, which looks up the current runtime's set and
 * returns the event itself, so both sides meet on the same object. No EventManager instance takes
 * part in that path.
 */
#include "core/event_manager.h"

#include <vector>

#include "engine/core/runtime.h"

namespace Ostmere {

namespace {

// The manager's "statics", kept per runtime so a fresh runtime is a fresh game.
struct EventManagerStatics {
    // The types after the signature are the classes allowed to raise the event. They are only
    // forward-declared, which keeps this layer free of the headers above it.
    Engine::OwnedEvent<void(const TowerSO&), TowerCreater, MergeUiHandler> onSpawnNewTower;
    Engine::OwnedEvent<void(const TowerSO&), MatchManager> onPurchasedNewTower;
    Engine::OwnedEvent<void(), MatchManager> onNewHighestTowerLevel;
    Engine::OwnedEvent<void(double), BuyBtn> onUpdatePriceTower;
    // Both arguments are ints, so the compiler won't catch a swap: waves won come first, then the
    // enemy count. The third wave of a level with 12 enemies arrives as (2, 12).
    Engine::OwnedEvent<void(int, int), EnemyCreater> onStartNewWave;
    Engine::OwnedEvent<void(const std::string&), EnemyController> onEnemyDie;
    Engine::OwnedEvent<void(), EnemyCreater> onWaveComplete;
    Engine::OwnedEvent<void(), ArmyBaseManager> onWaveFaile;
    Engine::OwnedEvent<void(), EnemyCreater> onLevelComplete;
    Engine::OwnedEvent<void(), EventManager, PreviewNewTowerUiHandlerType2> onNewTurretToShopBtn;
    Engine::OwnedEvent<void(), EventManager, PreviewNewMonsterUIHandler> onNewMonsterToBookBtn;
    Engine::OwnedEvent<void(), EnemyCreater> onShowTutorialUseSkill;

    // The one empty handler each event starts with.
    std::vector<Engine::Connection> empties;

    // A new event needs its own line here, or it starts without a handler. The connections are
    // declared after the events and members are destroyed in reverse order, so they go while their
    // events still exist; keep that order.
    EventManagerStatics() {
        empties.push_back(onSpawnNewTower.Connect([](const TowerSO&) {}));
        empties.push_back(onPurchasedNewTower.Connect([](const TowerSO&) {}));
        empties.push_back(onNewHighestTowerLevel.Connect([] {}));
        empties.push_back(onUpdatePriceTower.Connect([](double) {}));
        empties.push_back(onStartNewWave.Connect([](int, int) {}));
        empties.push_back(onEnemyDie.Connect([](const std::string&) {}));
        empties.push_back(onWaveComplete.Connect([] {}));
        empties.push_back(onWaveFaile.Connect([] {}));
        empties.push_back(onLevelComplete.Connect([] {}));
        empties.push_back(onNewTurretToShopBtn.Connect([] {}));
        empties.push_back(onNewMonsterToBookBtn.Connect([] {}));
        empties.push_back(onShowTutorialUseSkill.Connect([] {}));
    }
};

// Looked up on each call on purpose: a reference cached in a static would stay tied to the first
// runtime after another became current.
EventManagerStatics& Statics() {
    return Engine::Runtime::Current().Get<EventManagerStatics>();
}

}  // namespace

// The owner list must match the field's exactly, since it is part of the event's type and the
// returned reference would not bind otherwise.
Engine::OwnedEvent<void(const TowerSO&), TowerCreater, MergeUiHandler>&
EventManager::OnSpawnNewTower() {
    return Statics().onSpawnNewTower;
}
Engine::OwnedEvent<void(const TowerSO&), MatchManager>& EventManager::OnPurchasedNewTower() {
    return Statics().onPurchasedNewTower;
}
Engine::OwnedEvent<void(), MatchManager>& EventManager::OnNewHighestTowerLevel() {
    return Statics().onNewHighestTowerLevel;
}
Engine::OwnedEvent<void(double), BuyBtn>& EventManager::OnUpdatePriceTower() {
    return Statics().onUpdatePriceTower;
}
Engine::OwnedEvent<void(int, int), EnemyCreater>& EventManager::OnStartNewWave() {
    return Statics().onStartNewWave;
}
Engine::OwnedEvent<void(const std::string&), EnemyController>& EventManager::OnEnemyDie() {
    return Statics().onEnemyDie;
}
Engine::OwnedEvent<void(), EnemyCreater>& EventManager::OnWaveComplete() {
    return Statics().onWaveComplete;
}
Engine::OwnedEvent<void(), ArmyBaseManager>& EventManager::OnWaveFaile() {
    return Statics().onWaveFaile;
}
Engine::OwnedEvent<void(), EnemyCreater>& EventManager::OnLevelComplete() {
    return Statics().onLevelComplete;
}
Engine::OwnedEvent<void(), EventManager, PreviewNewTowerUiHandlerType2>&
EventManager::OnNewTurretToShopBtn() {
    return Statics().onNewTurretToShopBtn;
}
// The owners differ from the shop button's event, so neither preview can raise the other's.
Engine::OwnedEvent<void(), EventManager, PreviewNewMonsterUIHandler>&
EventManager::OnNewMonsterToBookBtn() {
    return Statics().onNewMonsterToBookBtn;
}
Engine::OwnedEvent<void(), EnemyCreater>& EventManager::OnShowTutorialUseSkill() {
    return Statics().onShowTutorialUseSkill;
}

}  // namespace Ostmere
