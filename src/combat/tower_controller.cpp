#include "combat/tower_controller.h"

#include <fmt/format.h>

#include "combat/tower_visual.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"

namespace Ostmere {

void TowerBoost::AddBoostEffect(Engine::Component& owner) {
    if (boosting) {
        currenTime += 5.0f;
        return;
    }
    boosting = true;
    boostState = BoostState::Boost;
    currenTime = maxTimeBoost();
    owner.StartAsync(Countdown());
}

Engine::Routine TowerBoost::Countdown() {
    while (currenTime > 0) {
        co_await Engine::WaitRealtime(0.5f);
        currenTime -= 0.5f;
    }
    boostState = BoostState::Normal;
    boosting = false;
}

TowerController::TowerController()
    : idleState(std::make_unique<TowerIdleState>()),
      findEnemyState(std::make_unique<TowerFindEnemyState>()),
      attackState(std::make_unique<TowerAttackState>()) {}

TowerController::~TowerController() = default;

void TowerController::SetStats(const std::string& _towerName, int _damege, float _attackRange,
                               float _attackRate) {
    towerName = _towerName;
    damege = _damege;
    attackRange = _attackRange;
    attackRate = _attackRate;
}

void TowerController::SpawnVisual(const std::string& /*modelTemplate*/) {}

void TowerController::SetLevel(int _level) {
    level = _level;
    if (auto* t = levelTxt.Get()) t->text = fmt::format("{}", _level);
}

void TowerController::SwitchState(TowerBaseState& state) {
    currentState = &state;
    state.EnterState(*this);
}

void TowerController::SetCurrentEnemy(Engine::GameObject* enemy) {
    currentEnemy = enemy ? enemy->SelfRef() : Engine::Ref<Engine::GameObject>();
}

void TowerController::ShowCadGlow() {
    if (auto* v = towerVisual.Get()) v->ShowCadGlow();
}
void TowerController::ShowOffCadGlow() {
    if (auto* v = towerVisual.Get()) v->ShowOffCadGlow();
}
bool TowerController::IsShowCadGlow() const {
    auto* v = towerVisual.Get();
    return v && v->isShowCadGlow;
}

void TowerController::OnEnable() {
    if (!firstActive_) return;
    firstActive_ = false;
    SwitchState(*idleState);
    if (auto* v = gameObject().GetComponent<TowerVisual>()) towerVisual = v->SelfRef<TowerVisual>();
}

void TowerController::Update() {
    if (currentState) currentState->UpdateState(*this);
}

void TowerIdleState::EnterState(TowerController&) {}
void TowerIdleState::UpdateState(TowerController&) {}
void TowerFindEnemyState::EnterState(TowerController& tower) {
    tower.SetCurrentEnemy(nullptr);
}
void TowerFindEnemyState::UpdateState(TowerController&) {}
void TowerFindEnemyState::FindEnemy(TowerController&) {}
void TowerAttackState::EnterState(TowerController&) {}
void TowerAttackState::UpdateState(TowerController&) {}
bool TowerAttackState::CheckCanAttack(TowerController&) {
    return false;
}
void TowerAttackState::Attack(TowerController&) {}
void TowerAttackState::BulletTypeAttack(TowerController&) {}

}  // namespace Ostmere
