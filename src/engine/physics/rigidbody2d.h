// Rigidbody2D: puts its object's colliders on one Box2D body of the chosen type. Dynamic bodies
// move by velocity and are pushed by collisions (no gravity); kinematic bodies move by velocity or
// by their transform and push dynamic ones; static ones stay where their transform puts them.
// A body that is not simulated takes part in nothing: no contacts, no queries.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

struct PhysicsBody;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
  public:
    explicit Rigidbody2D(RigidbodyType2D type = RigidbodyType2D::Dynamic) : type_(type) {}
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

    // World units a second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees a second.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    RigidbodyType2D type_;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    Vec2 velocity_{};  // kept while the body is out of the world
    float angularVelocity_ = 0;
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
};

}  // namespace Engine
