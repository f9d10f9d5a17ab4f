/*
 * Keeps a rigidbody's settings in its own fields and mirrors them into its Box2D body while it has
 * one. Enabling hands the component to the physics world; disabling or destroying takes it out
 * again. Setters store the value first and stop there without a body. With one, the velocity,
 * simulation and rotation-freeze setters end in TrackMotion, so the world knows whether a step
 * could still move the body.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include "engine/core/runtime.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace Engine {

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->RemoveRigidbody(*this);
}

void Rigidbody2D::OnEnable() {
    runtime().Get<PhysicsWorld>().AddRigidbody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveRigidbody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // Carry the motion the body has now, not the last one set by hand.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    type_ = type;
    // The old speed is dropped here, so it does not come back on a later switch to Dynamic.
    if (type_ == RigidbodyType2D::Static) {
        velocity_ = {};
        angularVelocity_ = 0;
    }
    if (body_) world_->ApplyBodySettings(*body_);
}

Vec2 Rigidbody2D::velocity() const {
    // With a body, Box2D's value answers, because collisions change it without touching velocity_.
    if (!body_) return velocity_;
    b2Vec2 v = body_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (!body_) return;
    if (type_ != RigidbodyType2D::Static) body_->body->SetLinearVelocity({v.x, v.y});
    world_->TrackMotion(*body_);
}

float Rigidbody2D::angularVelocity() const {
    // Box2D turns in radians: pi radians a second reads as 180 here.
    return body_ ? body_->body->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (!body_) return;
    if (type_ != RigidbodyType2D::Static)
        body_->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    world_->TrackMotion(*body_);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    if (!body_) return;
    body_->body->SetEnabled(simulated);
    world_->MarkStale(*body_);  // its pairs end, or begin again
    world_->TrackMotion(*body_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->body->SetFixedRotation(freeze);  // Box2D stops the spin when rotation freezes
    world_->TrackMotion(*body_);
}

}  // namespace Engine
