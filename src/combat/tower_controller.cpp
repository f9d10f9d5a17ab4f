/*
 * Runs a turret as a state machine: Update calls the current state, and the state itself decides
 * when to switch. currentEnemy is the hand-over between them: the search writes it, the attack
 * reads it and clears it when the target leaves the zone. Being held or the end of the match sends
 * both back to idle. A shot takes a projectile from the pool, places it, gives it target and
 * damage, then raises the fired event. The boost timer runs beside all this and acts only through
 * AttackRate().
 */
#include "combat/tower_controller.h"

#include <fmt/format.h>

#include "combat/battle_flags.h"
#include "combat/bullet.h"
#include "combat/enemy_controller.h"
#include "combat/tower_visual.h"
#include "core/pool/object_pooler_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/transform_tweens.h"

namespace Ostmere {

// A call during a boost only lengthens it, so one Countdown runs at a time: with 8 s left, 13 s
// remain. There is no upper limit. The time is set before the routine starts, because its loop
// tests it first.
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

// A fresh boost takes 39 steps of half a second. Time added during a wait is seen at the next test
// of the loop. These values are exact in binary, so the count ends on zero without drift.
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

void TowerController::SpawnVisual(const std::string& modelTemplate) {
    // Without a holder the model hangs directly under the turret.
    Engine::GameObject* holder = visualHolder ? visualHolder.Get() : &gameObject();
    Engine::GameObject* model = runtime().Instantiate(modelTemplate, holder);
    if (!model) return;
    model->transform().SetLocalPosition({0, 0, 0});
    model->transform().SetLocalEulerAngles({1, 1, 1});
    if (auto* vp = visualParent.Get()) {
        // The pivot starts at nothing so that the tween to full size shows the turret growing in.
        vp->transform().SetLocalScale({0, 0, 0});
        Engine::DOScale(vp->transform(), 1.0f, 0.3f).SetUpdate(true);
    }
    // Shots leave from the new model's own point. A model without ModelInfor leaves firePoint as
    // it was; if that is empty, BulletTypeAttack uses the turret's position.
    if (auto* info = model->GetComponent<ModelInfor>()) firePoint = info->firePoint;
}

void TowerController::SetLevel(int _level) {
    level = _level;
    if (auto* t = levelTxt.Get()) t->text = fmt::format("{}", _level);
}

// Entering happens at once, but the new state's first update comes with the next frame. With an
// enemy in range, an idle turret switches to searching in frame 1, finds it in frame 2, switches
// to attack in frame 3 and first aims in frame 4.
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
    // Later activations keep the state and target the turret had.
    if (!firstActive_) return;
    firstActive_ = false;
    SwitchState(*idleState);
    if (auto* v = gameObject().GetComponent<TowerVisual>()) towerVisual = v->SelfRef<TowerVisual>();
}

void TowerController::Start() {
    // A second chance to find the visual, for one added after the first activation.
    if (!towerVisual)
        if (auto* v = gameObject().GetComponent<TowerVisual>())
            towerVisual = v->SelfRef<TowerVisual>();
}

void TowerController::Update() {
    if (currentState) currentState->UpdateState(*this);
}

// ---- states ----

void TowerIdleState::EnterState(TowerController&) {}

void TowerIdleState::UpdateState(TowerController& tower) {
    if (tower.isPushing) return;
    if (BattleFlags::MatchStarted() && !BattleFlags::MatchEnded())
        tower.SwitchState(*tower.findEnemyState);
}

void TowerFindEnemyState::EnterState(TowerController& tower) {
    // A target left from the last fight would send the turret straight back to attack without a
    // search.
    tower.SetCurrentEnemy(nullptr);
}

void TowerFindEnemyState::UpdateState(TowerController& tower) {
    if (tower.isPushing || BattleFlags::MatchEnded()) {
        tower.SwitchState(*tower.idleState);
        return;
    }
    if (tower.currentEnemy) {
        tower.SwitchState(*tower.attackState);
        return;
    }
    FindEnemy(tower);
}

void TowerFindEnemyState::FindEnemy(TowerController& tower) {
    // The zone is around the base, not the turret; only the choice is measured from the turret.
    tower.runtime().Get<Engine::PhysicsWorld>().OverlapCircleAll({0, 0}, tower.attackRange,
                                                                 tower.enemyLayer, tower.hits);
    if (tower.hits.empty()) return;
    // The starting limit must exceed any distance worth choosing, since an enemy across the zone
    // is further away than the range. With range 4, a turret 3 from the centre and an enemy 4 out
    // on the other side are 7 apart, under the limit of 12.
    float best = 3.0f * tower.attackRange;
    Engine::GameObject* choice = nullptr;
    const Engine::Vec3 me = tower.transform().position();
    for (Engine::Collider2D* c : tower.hits) {
        Engine::GameObject& obj = c->gameObject();
        auto* enemy = obj.GetComponent<EnemyController>();
        // The layer may also hold colliders that are no enemy, and a dying enemy can still have
        // its collider.
        if (!enemy || enemy->isdeath) continue;
        const float d = Engine::Vec3::Distance(obj.transform().position(), me);
        // On equal distances the first hit stays the choice.
        if (d < best) {
            best = d;
            choice = &obj;
        }
    }
    // With no live enemy this stores an empty target, and the search repeats next frame.
    tower.SetCurrentEnemy(choice);
}

void TowerAttackState::EnterState(TowerController& tower) {
    Engine::GameObject* e = tower.currentEnemy.Get();
    auto* c = e ? e->GetComponent<EnemyController>() : nullptr;
    // The component is looked up once per target and kept for the checks of each frame. A target
    // without one leaves the reference empty, which CheckCanAttack refuses.
    enemyController = c ? c->SelfRef<EnemyController>() : Engine::Ref<EnemyController>();
}

void TowerAttackState::UpdateState(TowerController& tower) {
    if (tower.isPushing || BattleFlags::MatchEnded()) {
        tower.SwitchState(*tower.idleState);
        return;
    }
    if (CheckCanAttack(tower))
        Attack(tower);
    else
        tower.SwitchState(*tower.findEnemyState);
}

bool TowerAttackState::CheckCanAttack(TowerController& tower) {
    Engine::GameObject* e = tower.currentEnemy.Get();
    EnemyController* c = enemyController.Get();
    // A pooled enemy is inactive while it waits: as good as gone.
    if (!e || !e->activeInHierarchy() || !c || c->isdeath) return false;
    // The length of the position is the distance from the world origin, the same centre the search
    // uses. Clearing the target lets the search pick another.
    if (e->transform().position().Length() > tower.attackRange) {
        tower.SetCurrentEnemy(nullptr);
        return false;
    }
    return true;
}

// Turns every frame but fires only within one degree of the target and with the countdown spent.
// At 2 shots a second and frames of 0.125 s, the countdown goes from 0.5 to 0 over four frames,
// counting the firing one, and the next shot falls on the fifth. Without a visual the angle counts
// as 0, so the turret fires without turning.
void TowerAttackState::Attack(TowerController& tower) {
    TowerVisual* visual = tower.towerVisual.Get();
    const float angle = visual ? visual->LookAtEnemy(*tower.currentEnemy.Get()) : 0.0f;
    if (angle < 1.0f && attackCountdown <= 0) {
        BulletTypeAttack(tower);
        if (visual) visual->ScaleOnAttack();
        // The rate is read at each shot, so a boost that starts or ends between shots changes the
        // following interval, not the one running.
        attackCountdown = 1.0f / tower.AttackRate();
    }
    attackCountdown -= tower.runtime().time().deltaTime();
}

void TowerAttackState::BulletTypeAttack(TowerController& tower) {
    Engine::GameObject* target = tower.currentEnemy.Get();
    if (!target) return;
    const Engine::Vec3 at =
        tower.firePoint ? tower.firePoint->transform().position() : tower.transform().position();
    Engine::GameObject* shot = nullptr;
    if (auto* pools = ObjectPoolerManager::Instance()) {
        shot = pools->GetFromPool(tower.bullet);
        // An empty pool is no reason to skip the shot: a new projectile is made. Without a pool
        // manager it is instantiated directly.
        if (!shot) shot = pools->CreateInstance(tower.bullet);
    } else {
        shot = tower.runtime().Instantiate(tower.bullet);
    }
    if (!shot) return;
    // Placed before Initialized, so the projectile already stands at the muzzle when it receives
    // its target.
    shot->transform().SetPosition(at);
    auto* bullet = shot->GetComponent<BulletBase>();
    if (!bullet) return;
    bullet->Initialized(*target, tower.damege);
    // Raised last, so listeners hear only of shots that were really set up; a template without
    // BulletBase returns before this.
    OnTowerFired().Raise(target->transform().position());
}

namespace {
// A type of its own, because the runtime looks things up by type.
struct TowerFiredEvent {
    TowerAttackState::FiredEvent event;
};
}  // namespace

// The event is kept by the current runtime, not in a static, so listeners must subscribe through
// the runtime whose battle they follow.
TowerAttackState::FiredEvent& TowerAttackState::OnTowerFired() {
    return Engine::Runtime::Current().Get<TowerFiredEvent>().event;
}

}  // namespace Ostmere
