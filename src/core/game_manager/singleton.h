// The one singleton convention of the game's managers. On creation, if no instance is registered
// (or the registered one was destroyed) the new object registers itself; otherwise it destroys its
// own object and goes no further: its own set-up (OnSingletonAwake) is for the registered one
// only. The registered one then survives scene loads when its keep-alive flag is set. Two
// managers, the pools and the sound manager, have no duplicate test: the one created last takes
// over (SingletonRule::LatestTakesOver) and the earlier one stays as it is.
//
// The registered instance lives in the runtime context, not in a C++ static, so every runtime
// (a test, a tool) has its own.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace Ostmere {

enum class SingletonRule { FirstStays, LatestTakesOver };

template <class T, SingletonRule Rule = SingletonRule::FirstStays>
class Singleton : public Engine::Component {
  public:
    bool isDontDestroyOnLoad = false;  // designer data: survive scene loads

    // The registered instance of the current runtime, or null.
    static T* Instance() {
        auto* slot = Engine::Runtime::Current().template TryGet<Slot>();
        return slot ? slot->instance.Get() : nullptr;
    }

    void Awake() final {
        BeforeSingletonTest();
        auto& slot = runtime().template Get<Slot>();
        if constexpr (Rule == SingletonRule::FirstStays) {
            if (slot.instance && slot.instance.Get() != this) {
                runtime().Destroy(gameObject());
                return;
            }
        }
        slot.instance = SelfRef<T>();
        if (isDontDestroyOnLoad) gameObject().SetKeepAlive(true);
        OnSingletonAwake();
    }

  protected:
    // This object is the registered one (still true in its own OnDestroy).
    bool IsRegisteredInstance() const {
        auto* slot = runtime().template TryGet<Slot>();
        return slot && slot->instance.Raw() == this;
    }
    // What a manager does on creation whether or not it stays (the game manager loads the record
    // before it knows).
    virtual void BeforeSingletonTest() {}
    // The registered instance's own set-up.
    virtual void OnSingletonAwake() {}

  private:
    struct Slot {
        Engine::Ref<T> instance;
    };
};

}  // namespace Ostmere

namespace Corvane {
// The maker's layer carries its own identical copy of the convention.
template <class T, Ostmere::SingletonRule Rule = Ostmere::SingletonRule::FirstStays>
using Singleton = Ostmere::Singleton<T, Rule>;
}  // namespace Corvane
