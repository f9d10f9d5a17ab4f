#include "engine/physics/collider2d.h"

#include <box2d/box2d.h>

#include "engine/core/runtime.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace Engine {

Collider2D::Collider2D() {
    // Numbered when made, so queries and callbacks follow creation order even for colliders that
    // first enter the world later (objects built inactive for a pool).
    if (Runtime* rt = Runtime::TryCurrent()) serial_ = rt->Get<PhysicsWorld>().NextColliderSerial();
}

Collider2D::~Collider2D() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    runtime().Get<PhysicsWorld>().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (fixture_) fixture_->SetSensor(trigger);
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    Rebuild();
}

void Collider2D::Rebuild() {
    if (world_) world_->RebuildCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return body_ ? body_->rb : nullptr;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    if (!world_) return false;
    world_->SyncTransforms();
    return fixture_ && fixture_->TestPoint({point.x, point.y});
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    Rebuild();
}

}  // namespace Engine
