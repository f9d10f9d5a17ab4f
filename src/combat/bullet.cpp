/*
 * Flies a shot, finds what it touched and recycles it and its effects. Initialized aims and takes
 * the first step, Update takes one step per later frame, and OnTriggerEnter2D marks the hit in
 * wasActive and calls Attack. The shot is handed back not there but in the next Movement_IE, which
 * sees wasActive or a spent lifetime. The launcher must place the bullet before Initialized,
 * because the direction is measured from its position.
 */
#include "combat/bullet.h"

#include <cmath>

#include "combat/battle_flags.h"
#include "combat/combat_layers.h"
#include "combat/combat_links.h"
#include "combat/enemy_controller.h"
#include "core/game_config.h"
#include "core/pool/object_pooler_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"

namespace Ostmere {

namespace {

float AngleOf(Engine::Vec3 d) {
    return std::atan2(d.y, d.x) * Engine::kRad2Deg;
}

// The object's name is its pool key, so renaming a pooled bullet would change the pool it is
// returned to.
void ReturnToPool(Engine::GameObject& obj) {
    if (auto* pools = ObjectPoolerManager::Instance())
        pools->ObjectToPool(obj.name(), obj);
    else
        obj.SetActive(false);
}

}  // namespace

void BulletBase::Initialized(Engine::GameObject& _target, int _damege) {
    target = _target.SelfRef();
    // Clears the last flight's hit; a reused bullet would otherwise go straight back to its pool.
    wasActive = false;
    damege = _damege;
    enemyController = _target.GetComponent<EnemyController>();
    dir = _target.transform().position() - transform().position();
    transform().SetEulerAngles({0, 0, AngleOf(dir)});
    flying_ = true;
    timeAlive_ = kLifeTime;
    launchFrame_ = runtime().time().frameCount();
    Movement_IE();
}

void BulletBase::Update() {
    // A shot launched in this frame already took its first step.
    if (flying_ && launchFrame_ != runtime().time().frameCount()) Movement_IE();
}

void BulletBase::Movement_IE() {
    if (wasActive || timeAlive_ <= 0) {
        flying_ = false;
        ReturnToPool(gameObject());
        return;
    }
    const float dt = runtime().time().deltaTime();
    transform().SetPosition(transform().position() + dir * (speed * dt));
    timeAlive_ -= dt;
}

void BulletBase::OnTriggerEnter2D(Engine::Collider2D& other) {
    // Contacts after the first hit are ignored; once the match has ended, a shot that has hit
    // nothing flies on until its time runs out.
    if (wasActive || BattleFlags::MatchEnded()) return;
    Engine::GameObject& obj = other.gameObject();
    if (obj.layer() != CombatLayers::kEnemy) return;
    ITakeDamege* receiver = nullptr;
    for (auto& c : obj.components())
        if ((receiver = dynamic_cast<ITakeDamege*>(c.get()))) break;
    if (!receiver) return;
    wasActive = true;
    Attack(*receiver);
}

void Bullet::Attack(ITakeDamege& takeDamege) {
    takeDamege.TakeDamege(damege);
}

void ToonBullet::Awake() {
    if (impactKey.empty()) impactKey = impactParticle;
    if (muzzleKey.empty()) muzzleKey = muzzleParticle;
}

void ToonBullet::Initialized(Engine::GameObject& _target, int _damege) {
    BulletBase::Initialized(_target, _damege);
    ShowMuzzle();
    CombatCalls::PlaySfx(GameConfig::VFX_SOUND_SHOOT, 0.3f, false);
}

void ToonBullet::Attack(ITakeDamege& takeDamege) {
    ShowImpact();
    takeDamege.TakeDamege(damege);
}

// Reuses a pooled effect before creating one. The rotation is reset because a reused effect may
// keep its old angle; ShowMuzzle then sets its own.
Engine::GameObject* ToonBullet::TakeEffect(const std::string& key, const std::string& templ) {
    auto* pools = ObjectPoolerManager::Instance();
    if (!pools || templ.empty()) return nullptr;
    Engine::GameObject* fx = pools->GetFromPool(key);
    if (!fx) fx = pools->CreateInstance(templ);
    if (!fx) return nullptr;
    fx->transform().SetPosition(transform().position());
    fx->transform().SetEulerAngles({0, 0, 0});
    return fx;
}

void ToonBullet::ShowMuzzle() {
    Engine::GameObject* fx = TakeEffect(muzzleKey, muzzleParticle);
    if (!fx) return;
    fx->transform().SetEulerAngles({0, 0, AngleOf(dir)});
    // The manager is known to exist here, as TakeEffect returns null without it.
    ObjectPoolerManager::Instance()->ImpactToPool(muzzleKey, *fx);
}

void ToonBullet::ShowImpact() {
    Engine::GameObject* fx = TakeEffect(impactKey, impactParticle);
    if (fx) ObjectPoolerManager::Instance()->ImpactToPool(impactKey, *fx);
    CombatCalls::PlaySfx(GameConfig::VFX_SOUND_EXPLOSION, 0.3f, false);
}

}  // namespace Ostmere
