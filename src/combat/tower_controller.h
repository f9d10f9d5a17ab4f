// TowerController: a turret standing on one board cell. Each frame it runs its own three-state
// machine (idle, find enemy, attack): it may fight only while the wave runs and nobody holds it,
// picks the nearest live enemy inside the defence zone, turns its visual towards it and fires
// pooled projectiles at its attack rate. The defence zone is a circle of the turret's own range
// around the world origin (where the base stands), not around the turret: only the choice among
// the enemies in range is measured from the turret.
//
// Stats come from the catalog record at creation and never change; the frenzy skill only doubles
// the rate for a while through the turret's boost timer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/combat_layers.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace Engine {
class GameObject;
class WorldText;
class Collider2D;
}  // namespace Engine

namespace Ostmere {

class TowerController;
class TowerVisual;
class EnemyController;

// The stats surface the catalog writes right after creating a turret.
class ITowerStats {
  public:
    virtual ~ITowerStats() = default;
    virtual const std::string& TowerName() const = 0;
    virtual void TowerName(const std::string& value) = 0;
    virtual int Damege() const = 0;
    virtual void Damege(int value) = 0;
    virtual float AttackRange() const = 0;
    virtual void AttackRange(float value) = 0;
    // The boosted rate (shots per second); the setter writes the base rate.
    virtual float AttackRate() const = 0;
    virtual void AttackRate(float value) = 0;
    virtual void SetStats(const std::string& _towerName, int _damege, float _attackRange,
                          float _attackRate) = 0;
};

enum class BoostState { Normal = 0, Boost = 1 };

// The frenzy timer of one turret. Its countdown runs in real-time half-second steps, so a paused
// game or time scale 0 still uses the boost up.
class TowerBoost {
  public:
    BoostState boostState = BoostState::Normal;
    float currenTime = 0;
    bool boosting = false;

    float maxTimeBoost() const { return 19.5f; }
    float GetFactor() const { return boostState == BoostState::Boost ? 2.0f : 1.0f; }

    // Starts a fresh boost, or adds 5 s to the running one. The countdown runs on the owner's
    // routines and dies with it.
    void AddBoostEffect(Engine::Component& owner);

  private:
    Engine::Routine Countdown();
};

class TowerBaseState {
  public:
    virtual ~TowerBaseState() = default;
    virtual void EnterState(TowerController& tower) = 0;
    virtual void UpdateState(TowerController& tower) = 0;
};

class TowerIdleState final : public TowerBaseState {
  public:
    void EnterState(TowerController& tower) override;
    void UpdateState(TowerController& tower) override;
};

class TowerFindEnemyState final : public TowerBaseState {
  public:
    void EnterState(TowerController& tower) override;
    void UpdateState(TowerController& tower) override;
    static void FindEnemy(TowerController& tower);
};

class TowerAttackState final : public TowerBaseState {
  public:
    float attackCountdown = 0;  // survives state changes: a turret that waited fires at once
    Engine::Ref<EnemyController> enemyController;

    void EnterState(TowerController& tower) override;
    void UpdateState(TowerController& tower) override;
    bool CheckCanAttack(TowerController& tower);
    void Attack(TowerController& tower);
    static void BulletTypeAttack(TowerController& tower);

    // Raised for every shot a turret fires, with where its target stands; tools that watch the
    // battle (the bot's tally of shots the player can see) follow it.
    using FiredEvent = Engine::OwnedEvent<void(Engine::Vec3), TowerAttackState>;
    static FiredEvent& OnTowerFired();
};

class TowerController : public Engine::Component, public ITowerStats {
  public:
    TowerController();
    ~TowerController() override;

    TowerBoost towerBoost;
    std::string towerName;
    int damege = 0;
    float attackRange = 0;
    float attackRate = 0;
    int x_Board = 0;
    int y_Board = 0;
    bool isPushing = false;
    Engine::Ref<Engine::GameObject> visualParent;  // pivot: rotated to aim, scaled for effects
    Engine::Ref<Engine::GameObject> visualHolder;  // the model is attached under it
    Engine::Ref<Engine::WorldText> levelTxt;
    unsigned enemyLayer = 1u << CombatLayers::kEnemy;  // physics layers searched for enemies
    Engine::Ref<Engine::GameObject> currentEnemy;
    std::string bullet;  // projectile template; its name is the pool key
    Engine::Ref<Engine::GameObject> firePoint;
    TowerBaseState* currentState = nullptr;
    std::unique_ptr<TowerIdleState> idleState;
    std::unique_ptr<TowerFindEnemyState> findEnemyState;
    std::unique_ptr<TowerAttackState> attackState;
    Engine::Ref<TowerVisual> towerVisual;
    int level = 0;

    // ITowerStats
    const std::string& TowerName() const override { return towerName; }
    void TowerName(const std::string& value) override { towerName = value; }
    int Damege() const override { return damege; }
    void Damege(int value) override { damege = value; }
    float AttackRange() const override { return attackRange; }
    void AttackRange(float value) override { attackRange = value; }
    float AttackRate() const override { return attackRate * towerBoost.GetFactor(); }
    void AttackRate(float value) override { attackRate = value; }
    void SetStats(const std::string& _towerName, int _damege, float _attackRange,
                  float _attackRate) override;

    void SetGridPos(int x, int y) {
        x_Board = x;
        y_Board = y;
    }
    // Builds the kind's look (a template name) under visualHolder and grows it in.
    void SpawnVisual(const std::string& modelTemplate);
    void SetBullet(const std::string& bulletTemplate) { bullet = bulletTemplate; }
    void SetLevel(int _level);
    void IsPush(bool pushing) { isPushing = pushing; }
    void SwitchState(TowerBaseState& state);
    void SetCurrentEnemy(Engine::GameObject* enemy);
    void BoostStat() { towerBoost.AddBoostEffect(*this); }

    // The merge hint (forwarded to the visual; safe before the visual exists).
    void ShowCadGlow();
    void ShowOffCadGlow();
    bool IsShowCadGlow() const;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Reused by the zone query, so a searching turret allocates nothing.
    std::vector<Engine::Collider2D*> hits;

  private:
    bool firstActive_ = true;
};

}  // namespace Ostmere
