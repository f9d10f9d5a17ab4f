// EnemyController: a monster walking straight at the base, striking it once there, until it dies.
// Health and damage grow geometrically with the virtual wave (faster for the boss); a dead enemy
// fades, pays and goes back to the pool of its look, from which a later spawn takes it with
// fresh stats. Freezes stop it for 7 s of real time.
//
// Overlapping freezes: the enemy thaws when the last running freeze runs out, back into the state
// it had before the first one; a freeze timer that runs out after the enemy died or was reused
// from the pool changes nothing.
#pragma once

#include <string>
#include <vector>

#include "combat/enemy_data.h"
#include "combat/i_take_damege.h"
#include "core/pool/pool.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

namespace Engine {
class GameObject;
class SpriteRenderer;
struct Collision2D;
}  // namespace Engine

namespace Ostmere {

class EnemyController;
class EnemyAnim;
class HeathBar;

// Health and damage at virtual wave v: trunc(F^v × base), single precision, saturating.
struct EnemyScaling {
    static int Health(bool boss, int v, int baseHealth);
    static int Damege(bool boss, int v, int baseDamege);
    static int BoomDamage(bool boss, int v, int maxHealth);
    // The kill reward paid into the money: reward × 15 for a boss, rounded half to even.
    static double KillCoin(double reward, bool boss);
};

// Whether a monster standing here is out of reach of the fort: more than 4 from its centre, so it
// walks on instead of striking.
bool EnemyOutOfReach(Engine::Vec3 position);

class EnemyBaseState {
  public:
    virtual ~EnemyBaseState() = default;
    EnemyBaseState* lastState = nullptr;
    virtual void EnterState(EnemyController& enemy, EnemyBaseState* _lastState) = 0;
    virtual void UpdateState(EnemyController& enemy) = 0;
    virtual void OnCollisionEnter(EnemyController& /*enemy*/, const Engine::Collision2D&) {}
    virtual const char* Name() const = 0;
};

class EnemyMoveState final : public EnemyBaseState {
  public:
    Engine::Vec3 targetPos{0, 0, 0};
    void EnterState(EnemyController& enemy, EnemyBaseState* _lastState) override;
    void UpdateState(EnemyController& enemy) override;
    void OnCollisionEnter(EnemyController& enemy, const Engine::Collision2D& c) override;
    const char* Name() const override { return "Move"; }
};

class EnemyAttackState final : public EnemyBaseState {
  public:
    float attackCountdown = 0.05f;  // kept for the object's whole life, across pooling
    EnemyController* enemyController = nullptr;
    void EnterState(EnemyController& enemy, EnemyBaseState* _lastState) override;
    void UpdateState(EnemyController& enemy) override;
    const char* Name() const override { return "Attack"; }
};

class EnemyIdleState final : public EnemyBaseState {
  public:
    float maxTimeFreeze = 7.0f;
    float currentTime = 0;
    void EnterState(EnemyController& enemy, EnemyBaseState* _lastState) override;
    void UpdateState(EnemyController&) override {}
    const char* Name() const override { return "Frozen"; }

  private:
    Engine::Routine Thaw(EnemyController& enemy, unsigned life);
};

class EnemyVisual : public Engine::Component {
  public:
    Engine::Ref<Engine::GameObject> visualParent, shadow, freezeFx, weapon;
    Engine::SpriteRenderer* spriteRenderer = nullptr;
    EnemyAnim* enemyAnim = nullptr;
    std::vector<Engine::SpriteRenderer*> spriteRenderers;
    // The running colour animation of each renderer: a hit replaces it by its handle, which is
    // much cheaper than looking the renderer up among every running tween.
    std::vector<Engine::Tween> colorTweens;

    void AnimMovement();
    void AnimMovementComplete();
    void AnimAttack(Engine::InplaceFunction<void(), 32> attacked);
    void AnimAttackComplete();
    void ShowFreeze(bool isShow);
    void HitBlink();
};

// On each look's model: what the enemy copies into its visual when the model is attached.
class EnemyInfor : public Engine::Component {
  public:
    Engine::Ref<Engine::GameObject> weapon, visualParent;
    Engine::SpriteRenderer* characterRenderer = nullptr;
    EnemyAnim* enemyAnim = nullptr;
    std::vector<Engine::SpriteRenderer*> spriteRenderers;
    // Where the enemy's health bar sits above its feet for this look (designer data), so a tall
    // look does not wear its bar on its chest and a short one does not float it.
    Engine::Vec2 healthBarAt{0, 1};
    void Awake() override;  // collects the renderers under visualParent
};

// A state kept inside its enemy rather than on a heap block of its own: every frame reads the
// current one for each of the crowd, and there it shares the enemy's cache lines.
template <class State>
class HeldState {
  public:
    State* get() { return &state_; }
    State& operator*() { return state_; }
    State* operator->() { return &state_; }

  private:
    State state_;
};

class alignas(64) EnemyController : public Engine::Component,
                                    public ITakeDamege,
                                    public IPooledObject {
  public:
    EnemyController();
    ~EnemyController() override;

    // What a frame reads of every enemy comes first, in the cache lines after the component's
    // own flags, which the frame loop asks for ahead: the state, whether the enemy is dead and
    // the striking state's countdown.
    EnemyBaseState* currentState = nullptr;
    bool isdeath = false;
    float attackRate = 0;
    HeldState<EnemyAttackState> attackState;
    EnemyVisual* enemyVisual = nullptr;
    float speedMovement = 0;
    HeldState<EnemyMoveState> moveState;
    HeldState<EnemyIdleState> idleState;
    std::string enemyName;
    int health = 0;
    int maxHealth = 0;
    int damege = 0;
    int maxDamege = 0;
    int moneyEarn = 0;
    EnemyVisualName enemyVisualName = EnemyVisualName::Bob;
    Engine::Ref<Engine::GameObject> visualParent;
    std::vector<Engine::SpriteRenderer*> sprites;
    HeathBar* heathBar = nullptr;
    int sortingGroup = 1;  // draw-order group; the boss draws above the others

    bool IsBoss() const;
    void SetStat(const std::string& _enemyName, int _health, int _damege, float _speedMovement,
                 float _attackRate, int _moneyEarn);
    void SpawnVisual(const std::string& modelTemplate);
    void TakeDamege(int d) override;
    int GetBoomDamage() const;
    void OnObjectSpawn() override;
    void SwitchState(EnemyBaseState& state);
    // The blow callback: the base takes this enemy's damage from where it stands.
    void AttackArmyBase();

    // Bumped at every death and reuse: a timer from an earlier life checks it.
    unsigned life() const { return life_; }
    int runningFreezes = 0;

    // The introduction of a monster the player meets for the first time: it starts when the
    // monster first walks and ends when the HUD's fly-in is over (at once without a HUD). The
    // board and the bench hold the player's input in between.
    using IntroEvent = Engine::OwnedEvent<void(), EnemyController>;
    static IntroEvent& OnNewMonsterIntroStart();
    static IntroEvent& OnNewMonsterIntroEnd();

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

  private:
    void Death();
    void NewMonsterCheck();
    Engine::Routine DeathAnim();
    unsigned life_ = 0;
};

}  // namespace Ostmere
