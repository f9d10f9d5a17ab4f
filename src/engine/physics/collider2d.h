// 2D colliders. A collider is in the physics world while its component is enabled on an active
// object; it leaves when the object is deactivated (a pooled object going back to its pool),
// disabled or destroyed, and comes back on activation. Without a Rigidbody2D on its object it sits
// on an implicit static body that follows the transform. The transform's scale applies to the
// shape (a circle takes the larger of |x| and |y|) and to the offset; the layer is the object's.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Fixture;

namespace Engine {

struct PhysicsBody;
class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
  public:
    Collider2D();
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Centre of the shape in the object's local space (before scale).
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    // The Rigidbody2D this collider moves with, or null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    bool inWorld() const { return fixture_ != nullptr; }
    // Whether the shape, where it is now, contains the point (false when out of the world).
    bool OverlapPoint(Vec2 point) const;
    // Fixed order of queries and callbacks: colliders made earlier come first.
    std::uint32_t creationIndex() const { return serial_; }
    // Bumped on every entry into the world: tells one stay in the world from the next.
    std::uint32_t attachCount() const { return attachCount_; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // The unscaled shape in the object's local space, around offset().
    struct Shape {
        enum class Kind { Circle, Box } kind = Kind::Circle;
        float radius = 0.5f;
        Vec2 size{1, 1};
    };
    virtual Shape LocalShape() const = 0;
    // The shape changed while in the world.
    void Rebuild();

  private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vec2 offset_{};
    std::uint32_t serial_ = 0;
    std::uint32_t attachCount_ = 0;  // bumped on every entry into the world
    int filteredLayer_ = -1;         // the layer the fixture's filter bits were made from
    Vec2 builtScale_{1, 1};
    // The fixture is new, rebuilt or re-filtered since the last contact search: its pairs must be
    // searched again even if its body rests.
    bool searchStale_ = true;
    bool changedSinceSearch_ = false;  // set during one search
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    b2Fixture* fixture_ = nullptr;
};

class CircleCollider2D : public Collider2D {
  public:
    explicit CircleCollider2D(float radius = 0.5f) : radius_(radius) {}
    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    Shape LocalShape() const override { return {Shape::Kind::Circle, radius_, {}}; }

  private:
    float radius_;
};

class BoxCollider2D : public Collider2D {
  public:
    explicit BoxCollider2D(Vec2 size = {1, 1}) : size_(size) {}
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

  protected:
    Shape LocalShape() const override { return {Shape::Kind::Box, 0, size_}; }

  private:
    Vec2 size_;
};

}  // namespace Engine
