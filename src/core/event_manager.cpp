#include "core/event_manager.h"

#include "engine/core/runtime.h"

namespace Ostmere {

namespace {

// The manager's "statics", kept per runtime so a fresh runtime is a fresh game.
struct EventManagerStatics {
    Engine::Event<const TowerSO&> onSpawnNewTower;
    Engine::Event<const TowerSO&> onPurchasedNewTower;
    Engine::Event<> onNewHighestTowerLevel;
    Engine::Event<double> onUpdatePriceTower;
    Engine::Event<int, int> onStartNewWave;
    Engine::Event<const std::string&> onEnemyDie;
    Engine::Event<> onWaveComplete;
    Engine::Event<> onWaveFaile;
    Engine::Event<> onLevelComplete;
    Engine::Event<> onNewTurretToShopBtn;
    Engine::Event<> onNewMonsterToBookBtn;
    Engine::Event<> onShowTutorialUseSkill;

    EventManagerStatics() {
        onSpawnNewTower.Add([](const TowerSO&) {});
        onPurchasedNewTower.Add([](const TowerSO&) {});
        onNewHighestTowerLevel.Add([] {});
        onUpdatePriceTower.Add([](double) {});
        onStartNewWave.Add([](int, int) {});
        onEnemyDie.Add([](const std::string&) {});
        onWaveComplete.Add([] {});
        onWaveFaile.Add([] {});
        onLevelComplete.Add([] {});
        onNewTurretToShopBtn.Add([] {});
        onNewMonsterToBookBtn.Add([] {});
        onShowTutorialUseSkill.Add([] {});
    }
};

EventManagerStatics& Statics() {
    return Engine::Runtime::Current().Get<EventManagerStatics>();
}

}  // namespace

Engine::Event<const TowerSO&>& EventManager::OnSpawnNewTower() {
    return Statics().onSpawnNewTower;
}
Engine::Event<const TowerSO&>& EventManager::OnPurchasedNewTower() {
    return Statics().onPurchasedNewTower;
}
Engine::Event<>& EventManager::OnNewHighestTowerLevel() {
    return Statics().onNewHighestTowerLevel;
}
Engine::Event<double>& EventManager::OnUpdatePriceTower() {
    return Statics().onUpdatePriceTower;
}
Engine::Event<int, int>& EventManager::OnStartNewWave() {
    return Statics().onStartNewWave;
}
Engine::Event<const std::string&>& EventManager::OnEnemyDie() {
    return Statics().onEnemyDie;
}
Engine::Event<>& EventManager::OnWaveComplete() {
    return Statics().onWaveComplete;
}
Engine::Event<>& EventManager::OnWaveFaile() {
    return Statics().onWaveFaile;
}
Engine::Event<>& EventManager::OnLevelComplete() {
    return Statics().onLevelComplete;
}
Engine::Event<>& EventManager::OnNewTurretToShopBtn() {
    return Statics().onNewTurretToShopBtn;
}
Engine::Event<>& EventManager::OnNewMonsterToBookBtn() {
    return Statics().onNewMonsterToBookBtn;
}
Engine::Event<>& EventManager::OnShowTutorialUseSkill() {
    return Statics().onShowTutorialUseSkill;
}

}  // namespace Ostmere
