// The enemy animation family: one component per model moves its parts with tweens — a looping
// walk and a one-shot attack that calls back when the blow lands (the base takes damage only
// then). Swing variants land the blow 0.35 s after the attack starts, bend variants 0.7 s.
// A new attack, or AttackComplete, cancels a blow still in the air; MovementComplete does not.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/inplace_function.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Ostmere {

using AttackedCallback = Engine::InplaceFunction<void(), 32>;

class EnemyAnim : public Engine::Component {
  public:
    virtual void Movement() = 0;
    virtual void MovementComplete() = 0;
    virtual void Attack(AttackedCallback Attacked) = 0;
    virtual void AttackComplete() = 0;

  protected:
    using Node = Engine::Ref<Engine::GameObject>;
    static Engine::Transform* T(const Node& n);
    // The blow's callback lives here rather than in a tween so that cancelling is one flag: the
    // attempt number changes on every attack and every cancel.
    void Arm(AttackedCallback cb);
    void Disarm() { ++attempt_; }
    void Land(unsigned attempt);
    unsigned attempt() const { return attempt_; }

    // The swing: body leans in and back; the weapon hand rises, chops down and the blow lands.
    void SwingAttack(const Node& body, const Node& hand, float up, float down, AttackedCallback cb);
    void SwingReset(const Node& body, const Node& hand);
    // The bend: the body holder stretches and tips forward, springs back, and the blow lands.
    void BendAttack(const Node& bodyHolder, AttackedCallback cb);
    void BendReset(const Node& bodyHolder);

  private:
    AttackedCallback pending_;
    unsigned attempt_ = 0;
};

class EnemyAnimTypeLeg : public EnemyAnim {
  public:
    Node body, leftLeg, rightLeg, leftHand, rightHand;
    float startPosY_LeftLeg = 0, startPosY_RightLeg = 0;
    float weaponUpRotate = 35, weaponDownRotate = -55;

    void Movement() override;
    void MovementComplete() override;
    void Attack(AttackedCallback Attacked) override;
    void AttackComplete() override;
    void Awake() override;

  protected:
    void ResetLegs();
    void WalkLegs();
};

class EnemyAnimJim : public EnemyAnimTypeLeg {
  public:
    void Movement() override;
    void MovementComplete() override;
    void Awake() override {}
};

class EnemyAnimPinkBird : public EnemyAnim {
  public:
    Node leftLeg, rightLeg, bodyHolder;
    float startPosY_LeftLeg = 0, startPosY_RightLeg = 0;

    void Movement() override;
    void MovementComplete() override;
    void Attack(AttackedCallback Attacked) override { BendAttack(bodyHolder, std::move(Attacked)); }
    void AttackComplete() override { BendReset(bodyHolder); }
    void Awake() override;

  private:
    void ResetLegs();
};

class EnemyAnimChoCho : public EnemyAnim {
  public:
    std::vector<Node> leftLegs, rightLegs;
    Node bodyHolder, body;

    void Movement() override;
    void MovementComplete() override;
    void Attack(AttackedCallback Attacked) override { BendAttack(bodyHolder, std::move(Attacked)); }
    void AttackComplete() override { BendReset(bodyHolder); }
};

// The squash walk of the legless looks: body and shadow breathe in scale.
class EnemyAnimSquash : public EnemyAnim {
  public:
    Engine::Ease ease = Engine::Ease::InOutQuad;
    Node body, shadow;
    Engine::Vec3 bodyMovementScale{1.05f, 0.85f, 1};
    Engine::Vec3 shadowMovementScale{0.65f, 0.65f, 0.65f};
    Engine::Vec3 shadowPos{};

    void Movement() override;
    void MovementComplete() override;
    void Awake() override;
};

class EnemyAnimTrashey : public EnemyAnimSquash {
  public:
    Node leftHand;
    void Attack(AttackedCallback Attacked) override {
        SwingAttack(body, leftHand, 35, -55, std::move(Attacked));
    }
    void AttackComplete() override { SwingReset(body, leftHand); }
};

class EnemyAnimTypeNoLeg : public EnemyAnimSquash {
  public:
    Node bodyHolder;
    void Attack(AttackedCallback Attacked) override { BendAttack(bodyHolder, std::move(Attacked)); }
    void AttackComplete() override { BendReset(bodyHolder); }
};

}  // namespace Ostmere
