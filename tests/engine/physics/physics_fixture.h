// A fresh runtime per test, objects with colliders in one call, and a component that writes down
// every contact its object hears of.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "support/runtime_fixture.h"

namespace PhysicsTest {

using Engine::Collider2D;
using Engine::GameObject;
using Engine::RigidbodyType2D;
using Engine::Vec2;

// "trigger a<-b" / "collision a<-b": a heard of touching b.
class ContactLog : public Engine::Component {
  public:
    // The log is kept by reference and must outlive the component; the callback is optional.
    ContactLog(std::vector<std::string>& log, std::function<void(Collider2D&)> onContact = {})
        : log_(log), onContact_(std::move(onContact)) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        // The entry is written before the callback runs, because the callback may destroy or
        // deactivate this very object.
        log_.push_back("trigger " + name() + "<-" + other.name());
        if (onContact_) onContact_(other);
    }
    void OnCollisionEnter2D(const Engine::Collision2D& c) override {
        log_.push_back("collision " + name() + "<-" + c.collider->name());
        // In a Collision2D, `collider` belongs to the other object and `otherCollider` to the one
        // being told; this check catches a swapped pair.
        EXPECT_EQ(&c.otherCollider->gameObject(), &gameObject());
        if (onContact_) onContact_(*c.collider);
    }

  private:
    std::vector<std::string>& log_;
    std::function<void(Collider2D&)> onContact_;
};

class PhysicsFixture : public TestSupport::RuntimeTest {
  protected:
    // Member initializers run after the base class is constructed, so `rt` is ready here.
    Engine::PhysicsWorld& world = rt.Get<Engine::PhysicsWorld>();
    Engine::PhysicsLayers& layers = rt.Get<Engine::PhysicsLayers>();

    struct BodySetup {
        Vec2 at{};
        float radius = 0.5f;  // a circle, or a box when size is set
        std::optional<Vec2> size{};
        bool trigger = false;
        // Left empty, the object gets a collider without a rigidbody.
        std::optional<RigidbodyType2D> body{};
        int layer = 0;
        bool logContacts = true;
    };
    // Layer and position are set before any physics component is attached, so none is added at the
    // origin or on the default layer by mistake. No frame runs in here, so the trigger flag and
    // the log are in place before the first step.
    GameObject& Make(const std::string& name, const BodySetup& s) {
        GameObject& go = rt.CreateObject(name);
        go.SetLayer(s.layer);
        go.transform().SetPosition({s.at.x, s.at.y, 0});
        if (s.body) go.AddComponent<Engine::Rigidbody2D>(*s.body);
        Collider2D* c = nullptr;
        if (s.size)
            c = &go.AddComponent<Engine::BoxCollider2D>(*s.size);
        else
            c = &go.AddComponent<Engine::CircleCollider2D>(s.radius);
        c->SetIsTrigger(s.trigger);
        if (s.logContacts) go.AddComponent<ContactLog>(log);
        return go;
    }
    // Gives one name per collider in the order received, so an object with two colliders appears
    // twice.
    static std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs)
            out.push_back(c->name());
        return out;
    }
};

}  // namespace PhysicsTest
