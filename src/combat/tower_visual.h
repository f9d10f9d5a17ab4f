// TowerVisual: the turret's look on the board: aiming the pivot at the target, the punch of a shot
// and the pulsing merge-hint glow. ModelInfor marks the muzzle on each turret model.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

namespace Ostmere {

class TowerVisual : public Engine::Component {
  public:
    static constexpr float kTurnSpeed = 400.0f;  // degrees per second of game time

    Engine::Ref<Engine::GameObject> visualParent;
    Engine::Ref<Engine::GameObject> cadVfx;
    bool isShowCadGlow = false;
    float toRotation = 0;  // last aim, degrees about the screen normal

    void ShowCadGlow();
    void ShowOffCadGlow();
    // Turns the pivot towards the enemy (at most kTurnSpeed × dt) and answers the angle (0–180°)
    // still left between the pivot's up axis and the enemy.
    float LookAtEnemy(const Engine::GameObject& enemy);
    void ScaleOnAttack();

    void Start() override;

  private:
    // The aim's angle for the last direction to the enemy, bit for bit: a turret and the enemy
    // it shoots mostly stand still while it fires, so the arc tangent is worked out again only
    // when the direction changed.
    bool aimKnown_ = false;
    float aimX_ = 0, aimY_ = 0;
    float aim_ = 0;
};

class ModelInfor : public Engine::Component {
  public:
    Engine::Ref<Engine::GameObject> firePoint;
};

}  // namespace Ostmere
