// Component: behaviour and data attached to a scene object. The runtime calls, in this order:
//   Awake      once, when the component exists on an object that is active in the hierarchy
//              (deferred until the object first becomes active otherwise);
//   OnEnable   after Awake, and whenever the object becomes active again (component enabled);
//   Start      once, just before the first Update it gets;
//   Update     every frame while active and enabled, in object creation order;
//   OnDisable  when the object becomes inactive, the component is disabled, or before destruction;
//   OnDestroy  when the object is destroyed (at the end of the frame of the Destroy call).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace Engine {

class GameObject;
class Transform;
class Runtime;
class Collider2D;

// What a physics begin-contact carries to the components of both objects.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this object's collider
};

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // A Ref that goes absent when this component's object is destroyed.
    template <class T = Component>
    Ref<T> SelfRef() {
        return Ref<T>(static_cast<T*>(this), life_);
    }
    const LifeToken& Life() const { return life_; }

    // Routines owned by this component (see routine.h for the ownership rules).
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartAsync(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    // Application events, delivered to every live component.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  protected:
    // Keeps an event subscription for as long as the component stays enabled: the runtime drops
    // it right after OnDisable (and with the component), so a listener connects in OnEnable and
    // writes no removal.
    void ListenWhileEnabled(Connection connection) { listening_.push_back(std::move(connection)); }

  private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;
    GameObject* object_ = nullptr;
    LifeToken life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    // Whether the concrete class overrides Update / Start (set by AddComponent). Most components
    // are data for the renderer or physics, and the frame loop skips them instead of calling an
    // empty Update on thousands of them.
    bool hasUpdate_ = true;
    bool hasStart_ = true;
    std::uint32_t routineCount_ = 0;
    std::vector<Connection> listening_;
};

}  // namespace Engine
