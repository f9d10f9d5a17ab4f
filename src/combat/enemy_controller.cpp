/*
 * Drives one monster from its spawn through walking, striking and freezing to its death and its
 * return to the pool. The controller passes each frame and each contact with the base to the
 * current state, and the states change one another through SwitchState, which hands the new state
 * the one it replaces. States reach the model only through the visual, whose animation calls back
 * when a blow lands. Delayed work is guarded by a life number that rises at death and at reuse.
 * Base stats are kept unscaled next to the scaled ones, so each reuse can scale them afresh for
 * the current wave.
 */
#include "combat/enemy_controller.h"

#include <cmath>

#include "combat/army_base_manager.h"
#include "combat/battle_flags.h"
#include "combat/combat_layers.h"
#include "combat/combat_links.h"
#include "combat/enemy_anim.h"
#include "combat/enemy_creater.h"
#include "combat/heath_bar.h"
#include "combat/match_formulas.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/pool/object_pooler_manager.h"
#include "core/quest_messages.h"
#include "core/utility/game_utility.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/pointer_events.h"

namespace Ostmere {

namespace {

struct NewMonsterIntroEvents {
    EnemyController::IntroEvent onStart;
    EnemyController::IntroEvent onEnd;
};

// The two events live in the runtime rather than in any enemy, so listeners outlast the monster
// that raised them.
NewMonsterIntroEvents& IntroEvents() {
    return Engine::Runtime::Current().Get<NewMonsterIntroEvents>();
}

}  // namespace

// ---- scaling ----

int EnemyScaling::Health(bool boss, int v, int baseHealth) {
    // Wave 0 gives the base itself. At wave 2 a base of 10 becomes 25 (25.6 cut) for a normal
    // enemy and 32 (32.04 cut) for the boss.
    const float f = boss ? 1.79f : 1.6f;
    return Engine::Mathf::TruncToInt(std::pow(f, static_cast<float>(v)) *
                                     static_cast<float>(baseHealth));
}

int EnemyScaling::Damege(bool boss, int v, int baseDamege) {
    // Damage grows more slowly than health: at wave 2 a base of 10 becomes 14, or 15 for the boss.
    const float g = boss ? 1.25f : 1.2f;
    return Engine::Mathf::TruncToInt(std::pow(g, static_cast<float>(v)) *
                                     static_cast<float>(baseDamege));
}

int EnemyScaling::BoomDamage(bool boss, int v, int maxHealth) {
    // These factors must match those in Health, since the result is meant as a fifth of the scaled
    // full health. The cut comes after the division: wave 2 with a base of 10 gives 25.6 / 5 =
    // 5.12, so 5.
    const float f = boss ? 1.79f : 1.6f;
    return Engine::Mathf::TruncToInt(std::pow(f, static_cast<float>(v)) *
                                     static_cast<float>(maxHealth) / 5.0f);
}

double EnemyScaling::KillCoin(double reward, bool boss) {
    // Halves go to the even neighbour: a reward of 2.5 pays 2, and a boss reward of 1.5 makes 22.5
    // and pays 22.
    return Engine::Mathf::RoundHalfEven(boss ? reward * 15.0 : reward);
}

// ---- states ----

bool EnemyOutOfReach(Engine::Vec3 position) {
    // The same verdict as the distance compared with 4 (every striking monster asks each frame),
    // without the square root: the rounded root of a float s is above 4 exactly when s is above
    // the float just after 16. That float's root lies below 4 + 2^-22, the halfway point to the
    // next float after 4, so it rounds down to 4; the float after it lies above and rounds up.
    constexpr float kLastSquareWithin = 0x1.000002p+4f;  // 16 + 2^-19
    // A monster at (2, 3) has a square of 13 and strikes; one at (3, 3) has 18 and is out of
    // reach. A distance of exactly 4 still counts as within.
    return position.SqrLength() > kLastSquareWithin;
}

void EnemyMoveState::EnterState(EnemyController& enemy, EnemyBaseState* _lastState) {
    lastState = _lastState;
    if (auto* v = enemy.enemyVisual) {
        // The attack is reset before the walk starts, because the reset kills the tweens of the
        // weapon hand, and on some models the walk swings that same hand. It also cancels a blow
        // still in the air.
        v->AnimAttackComplete();
        v->AnimMovement();
        v->ShowFreeze(false);
    }
}

void EnemyMoveState::UpdateState(EnemyController& enemy) {
    if (enemy.isdeath || !BattleFlags::MatchStarted()) return;
    auto& t = enemy.transform();
    Engine::Vec3 p = t.position();
    // The art faces right: mirror the figure while it walks left.
    if (auto* vp = enemy.visualParent.Get()) {
        Engine::Vec3 s = vp->transform().localScale();
        // Only the sign changes, so the model keeps its width: 0.8 becomes -0.8 at x = 3. The
        // scale is written only when the side changes.
        const float want = p.x >= 0 ? -std::fabs(s.x) : std::fabs(s.x);
        if (s.x != want) {
            s.x = want;
            vp->transform().SetLocalScale(s);
        }
    }
    // MoveTowards stops at the target instead of overshooting. At speed 2 and a frame of 0.02 s
    // the step is 0.04 units. Reaching the base is noticed by the collision, not here.
    t.SetPosition(Engine::Vec3::MoveTowards(
        p, targetPos, enemy.speedMovement * enemy.runtime().time().deltaTime()));
}

void EnemyMoveState::OnCollisionEnter(EnemyController& enemy, const Engine::Collision2D&) {
    // The controller forwards only contacts with the army base layer, so no check of the other
    // object is needed.
    enemy.SwitchState(*enemy.attackState);
}

void EnemyAttackState::EnterState(EnemyController& enemy, EnemyBaseState* _lastState) {
    lastState = _lastState;
    enemyController = &enemy;
    if (auto* v = enemy.enemyVisual) {
        v->AnimMovementComplete();
        v->ShowFreeze(false);
    }
}

void EnemyAttackState::UpdateState(EnemyController& enemy) {
    if (enemy.isdeath) return;
    // Reach is checked before the countdown, so a monster that has been moved away walks again
    // without starting another blow.
    if (EnemyOutOfReach(enemy.gameObject().transform().position())) {
        enemy.SwitchState(*enemy.moveState);
        return;
    }
    if (attackCountdown <= 0) {
        // attackRate is in blows per second: 0.5 gives 2 s between blows. The interval has to be
        // longer than the time a blow needs to land, because the next attack cancels one still
        // pending; a bend of 0.7 s needs a rate below about 1.4.
        attackCountdown = 1.0f / enemy.attackRate;
        if (auto* v = enemy.enemyVisual) {
            // Damage is dealt by the animation's callback and not here, so an enemy without an
            // animation never hurts the base.
            EnemyController* e = &enemy;
            v->AnimAttack([e] { e->AttackArmyBase(); });
        }
    }
    attackCountdown -= enemy.gameObject().runtime().time().deltaTime();
}

void EnemyIdleState::EnterState(EnemyController& enemy, EnemyBaseState* _lastState) {
    // A freeze on a frozen enemy only adds its own timer: remembering the frozen state itself
    // would keep the enemy frozen for good.
    if (_lastState != this) lastState = _lastState;
    if (auto* v = enemy.enemyVisual) {
        // Both resets are needed: the first cancels a pending blow, the second stops the walking
        // loops.
        v->AnimAttackComplete();
        v->AnimMovementComplete();
        v->ShowFreeze(true);
    }
    // One count and one timer per freeze. The life number is taken now, so the timer can tell
    // later whether it still belongs to this enemy's current life.
    ++enemy.runningFreezes;
    enemy.StartAsync(Thaw(enemy, enemy.life()));
}

Engine::Routine EnemyIdleState::Thaw(EnemyController& enemy, unsigned life) {
    co_await Engine::WaitRealtime(maxTimeFreeze);
    // This check has to come before the decrement. Death and reuse set the count back to zero, so
    // an old timer that counted down would take away from a freeze of the new life.
    if (enemy.life() != life) co_return;  // died or reused meanwhile: not this life's freeze
    // With freezes at 0 s and 3 s the first timer, at 7 s, lowers the count from 2 to 1 and
    // leaves; the second, at 10 s, reaches 0 and thaws.
    if (--enemy.runningFreezes > 0) co_return;
    if (enemy.currentState != this) co_return;
    if (auto* v = enemy.enemyVisual) v->ShowFreeze(false);
    // lastState is null when the enemy was frozen before it had any state; it then starts walking.
    enemy.SwitchState(lastState ? *lastState : *enemy.moveState);
}

// ---- visual ----

void EnemyVisual::AnimMovement() {
    if (enemyAnim) enemyAnim->Movement();
}
void EnemyVisual::AnimMovementComplete() {
    if (enemyAnim) enemyAnim->MovementComplete();
}
void EnemyVisual::AnimAttack(Engine::InplaceFunction<void(), 32> attacked) {
    if (enemyAnim) enemyAnim->Attack(std::move(attacked));
}
void EnemyVisual::AnimAttackComplete() {
    if (enemyAnim) enemyAnim->AttackComplete();
}
void EnemyVisual::ShowFreeze(bool isShow) {
    if (auto* fx = freezeFx.Get()) fx->SetActive(isShow);
}
void EnemyVisual::HitBlink() {
    if (colorTweens.size() != spriteRenderers.size()) colorTweens.resize(spriteRenderers.size());
    auto& tweens = runtime().Get<Engine::TweenManager>();
    for (std::size_t i = 0; i < spriteRenderers.size(); ++i) {
        Engine::SpriteRenderer* s = spriteRenderers[i];
        // The old fade is stopped first, or two tweens would write the same colour. Each hit
        // restarts the flash at full strength and fades to white in 0.3 s.
        colorTweens[i].Kill();
        s->color = Engine::Color::Red() * 10.0f;
        colorTweens[i] = tweens.To(
            *s, [s] { return s->color; }, [s](Engine::Color c) { s->color = c; },
            Engine::Color::White(), 0.3f);
    }
}

void EnemyInfor::Awake() {
    // References already set on the model win; the lookup only fills the empty ones.
    if (!characterRenderer) characterRenderer = gameObject().GetComponent<Engine::SpriteRenderer>();
    if (!enemyAnim) enemyAnim = gameObject().GetComponent<EnemyAnim>();
    spriteRenderers.clear();
    Engine::GameObject* root = visualParent ? visualParent.Get() : &gameObject();
    root->GetComponentsInChildren<Engine::SpriteRenderer>(spriteRenderers, true);
}

// ---- controller ----

EnemyController::EnemyController() = default;

EnemyController::~EnemyController() = default;

bool EnemyController::IsBoss() const {
    return enemyName == GameConfig::ENEMY_BOSS_NAME;
}

void EnemyController::SetStat(const std::string& _enemyName, int _health, int _damege,
                              float _speedMovement, float _attackRate, int _moneyEarn) {
    // The name is stored first because IsBoss compares it, and the scaling below depends on the
    // answer.
    enemyName = _enemyName;
    const int v = BattleFlags::ViritalWave();
    const bool boss = IsBoss();
    // maxHealth and maxDamege hold the unscaled base. Reuse and the bomb damage scale from them,
    // so storing scaled values here would apply the wave factor twice.
    maxHealth = _health;
    maxDamege = _damege;
    health = EnemyScaling::Health(boss, v, _health);
    damege = EnemyScaling::Damege(boss, v, _damege);
    speedMovement = _speedMovement;
    attackRate = _attackRate;
    moneyEarn = _moneyEarn;
    if (boss) {
        Engine::DOScale(transform(), Engine::Vec3{2, 2, 2}, 0.1f);
        // This must happen before SpawnVisual, which turns the group into draw order.
        sortingGroup += 1;
    }
    if (!heathBar) heathBar = gameObject().GetComponentInChildren<HeathBar>(true);
    if (heathBar) {
        heathBar->TurnOn(false);
        heathBar->SetMaxHealth(health);
    }
}

void EnemyController::SpawnVisual(const std::string& modelTemplate) {
    Engine::GameObject* parent = visualParent ? visualParent.Get() : &gameObject();
    Engine::GameObject* model = runtime().Instantiate(modelTemplate, parent);
    if (!model) return;
    model->transform().SetLocalPosition({0, 0, 0});
    model->transform().SetLocalEulerAngles({1, 1, 1});
    if (!enemyVisual) enemyVisual = gameObject().GetComponent<EnemyVisual>();
    // The model's component has to have gathered its renderers by now, as its lists are copied
    // here once and not refreshed.
    auto* info = model->GetComponent<EnemyInfor>();
    if (!info || !enemyVisual) return;
    enemyVisual->weapon = info->weapon;
    enemyVisual->spriteRenderer = info->characterRenderer;
    enemyVisual->enemyAnim = info->enemyAnim;
    enemyVisual->spriteRenderers = info->spriteRenderers;
    // One handle per renderer from the start, so the first hit does not grow the list mid-battle.
    enemyVisual->colorTweens.resize(info->spriteRenderers.size());
    sprites = info->spriteRenderers;
    // Each group is 10 orders apart: a sprite of order 3 draws at 13 on a normal enemy and at 23
    // on a boss whose group was raised to 2.
    for (Engine::SpriteRenderer* s : sprites)
        s->sortingOrder += 10 * sortingGroup;
    if (heathBar)
        heathBar->transform().SetLocalPosition({info->healthBarAt.x, info->healthBarAt.y, 0});
}

void EnemyController::Start() {
    if (!enemyVisual) enemyVisual = gameObject().GetComponent<EnemyVisual>();
    currentState = moveState.get();
    moveState->EnterState(*this, nullptr);
    NewMonsterCheck();
}

void EnemyController::NewMonsterCheck() {
    auto* gm = GameManager::Instance();
    if (!gm) return;
    auto& met = gm->m_PlayerData.unlockedMonsters;
    const std::string& look = EnemyVisualNameText(enemyVisualName);
    for (const auto& m : met)
        if (m == look) return;
    // The look is recorded before the introduction begins, so a second monster of the same look
    // that starts meanwhile does not announce itself again.
    met.push_back(look);
    IntroEvents().onStart.Raise();
    // The callback captures no enemy, so it stays valid if this monster is gone when the
    // introduction ends. TryGet lets it do nothing when the events no longer exist.
    auto done = [] {
        if (auto* events = Engine::Runtime::Current().TryGet<NewMonsterIntroEvents>())
            events->onEnd.Raise();
    };
    if (auto& show = CombatLinks::Current().showNewMonster)
        show(gameObject(), enemyVisualName, done);
    else
        done();
}

EnemyController::IntroEvent& EnemyController::OnNewMonsterIntroStart() {
    return IntroEvents().onStart;
}

EnemyController::IntroEvent& EnemyController::OnNewMonsterIntroEnd() {
    return IntroEvents().onEnd;
}

void EnemyController::Update() {
    if (currentState) currentState->UpdateState(*this);
}

void EnemyController::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    // Contacts can arrive before Start has chosen a state; they are ignored.
    if (!collision.collider || !currentState) return;
    if (collision.collider->gameObject().layer() != CombatLayers::kArmyBase) return;
    currentState->OnCollisionEnter(*this, collision);
}

void EnemyController::SwitchState(EnemyBaseState& state) {
    EnemyBaseState* last = currentState;
    // currentState is set before EnterState runs, so the new state already sees itself as current.
    // Switching to the same state is not filtered out, because a repeated freeze relies on
    // entering again.
    currentState = &state;
    state.EnterState(*this, last);
}

void EnemyController::AttackArmyBase() {
    if (auto* base = ArmyBaseManager::Instance()) base->TakeDamege(damege, transform().position());
}

void EnemyController::TakeDamege(int d) {
    // The death check makes several hits in one frame pay the reward only once.
    if (BattleFlags::MatchEnded() || isdeath) return;
    if (auto& log = CombatLinks::Current().showLogDamege) log(d, transform().position());
    // Health may go below zero: 25 minus a hit of 30 is -5, which counts as dead. The bar stays
    // hidden until the first hit the enemy survives.
    health -= d;
    if (health <= 0) {
        Death();
        return;
    }
    if (enemyVisual) enemyVisual->HitBlink();
    if (heathBar) {
        heathBar->TurnOn(true);
        heathBar->SetHealth(health, false);
    }
}

int EnemyController::GetBoomDamage() const {
    return EnemyScaling::BoomDamage(IsBoss(), BattleFlags::ViritalWave(), maxHealth);
}

void EnemyController::Death() {
    isdeath = true;
    // Raising the life number makes running freeze timers give up, and the count restarts from
    // zero to match.
    ++life_;
    runningFreezes = 0;
    if (enemyVisual) enemyVisual->AnimMovementComplete();
    EventManager::OnEnemyDie().Raise(enemyName);
    if (heathBar) heathBar->TurnOn(false);

    const double coin = EnemyScaling::KillCoin(MatchFormulas::MathCoinEarnWhenEnemyDie(), IsBoss());
    if (auto* gm = GameManager::Instance()) gm->SetPlayerMoney(gm->PlayerMoney() + coin);
    const Engine::Vec3 pos = transform().position();
    if (auto& icon = CombatLinks::Current().showLogIcon) {
        // The reward icon appears at the health bar if there is one, otherwise at the enemy's
        // position; the last argument tells which side of the base it died on.
        Engine::Vec3 at = heathBar ? heathBar->transform().position() : pos;
        icon(coin, at, pos.x >= 0 ? 1 : -1);
    }
    if (auto* pools = ObjectPoolerManager::Instance())
        pools->GetAuto(ObjectPoolerManager::EnemyDie, pos, 1.5f);
    CombatCalls::PlaySfx(GameConfig::ENEMY_DIE_SOUND, 1.0f, false);
    QuestMessages::SendMessageToCurrentQuest("KillEnemy", 1,
                                             QuestValueUpdateType::ModifyByMessageValue);
    StartRoutine(DeathAnim());
}

Engine::Routine EnemyController::DeathAnim() {
    auto& tweens = runtime().Get<Engine::TweenManager>();
    for (Engine::SpriteRenderer* s : sprites) {
        Engine::Color c = s->color;
        c.a = 0;
        tweens.To(
            *s, [s] { return s->color; }, [s](Engine::Color v) { s->color = v; }, c, 0.2f);
    }
    // The wait equals the fade of 0.2 s, so the enemy leaves the field only once it is invisible.
    // Changing one of the two means changing the other.
    co_await Engine::Wait(0.2f);
    if (auto* pools = ObjectPoolerManager::Instance())
        pools->ObjectToPool(EnemyVisualNameText(enemyVisualName), gameObject());
    else
        gameObject().SetActive(false);
}

void EnemyController::OnObjectSpawn() {
    // Reuse raises the number as well, so nothing delayed from before can act on the new life.
    ++life_;
    runningFreezes = 0;
    currentState = moveState.get();
    moveState->EnterState(*this, nullptr);
    isdeath = false;
    const int v = BattleFlags::ViritalWave();
    // Scaled again from the base, because the wave may have moved on since the last life: a base
    // of 10 gives 16 at wave 1 and 25 at wave 2.
    health = EnemyScaling::Health(IsBoss(), v, maxHealth);
    damege = EnemyScaling::Damege(IsBoss(), v, maxDamege);
    // Leftover colour tweens are stopped before the sprites turn white, otherwise one could paint
    // over the reset. White also restores the alpha that the death fade took to zero.
    if (enemyVisual)
        for (auto& t : enemyVisual->colorTweens)
            t.Kill();
    for (Engine::SpriteRenderer* s : sprites)
        s->color = Engine::Color::White();
    if (heathBar) {
        heathBar->TurnOn(false);
        heathBar->SetMaxHealth(health);
    }
}

}  // namespace Ostmere
