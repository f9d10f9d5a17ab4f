// Projectiles. A shot flies in a straight line towards where its target stood at launch (the
// flight vector is not normalised, so every shot reaches that point after 1 / speed seconds,
// whatever the distance), hurts the first enemy its trigger touches and goes back to its pool —
// after the hit or after 2 s of flight. ToonBullet adds the muzzle flash, the impact and sounds.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
class Collider2D;
}  // namespace Engine

namespace Ostmere {

class ITakeDamege;
class EnemyController;

class BulletBase : public Engine::Component {
  public:
    static constexpr float kLifeTime = 2.0f;

    float speed = 6;
    Engine::Ref<Engine::GameObject> target;
    int damege = 0;
    EnemyController* enemyController = nullptr;
    Engine::Vec3 dir{};
    bool wasActive = false;

    virtual void Initialized(Engine::GameObject& _target, int _damege);
    virtual void Attack(ITakeDamege& takeDamege) = 0;

    bool flying() const { return flying_; }
    float timeAlive() const { return timeAlive_; }

    void Update() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnDisable() override { flying_ = false; }

  protected:
    // One flight step; the flight is a per-frame step rather than a coroutine so that a launch
    // allocates nothing. Its first step runs at once, in the frame of the launch.
    void Movement_IE();

  private:
    bool flying_ = false;
    std::uint64_t launchFrame_ = 0;
    float timeAlive_ = 0;
};

class Bullet : public BulletBase {
  public:
    void Attack(ITakeDamege& takeDamege) override;
};

class ToonBullet : public BulletBase {
  public:
    std::string impactParticle;  // effect templates
    std::string muzzleParticle;
    std::string impactKey;  // their names: the effects' pool keys
    std::string muzzleKey;

    void Initialized(Engine::GameObject& _target, int _damege) override;
    void Attack(ITakeDamege& takeDamege) override;
    void Awake() override;

  private:
    void ShowMuzzle();
    void ShowImpact();
    Engine::GameObject* TakeEffect(const std::string& key, const std::string& templ);
};

}  // namespace Ostmere
