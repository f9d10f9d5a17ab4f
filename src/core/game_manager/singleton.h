// The generic singleton convention of the game's service objects: on creation, if no instance is
// registered (or the registered one was destroyed) the new object registers itself, otherwise it
// destroys its own object; then, if its keep-alive flag is set, it survives scene loads. The
// registered instance lives in the runtime context, not in a C++ static.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace Ostmere {

template <class T>
class Singleton : public Engine::Component {
public:
    bool isDontDestroyOnLoad = true;  // designer data

    static T* Instance() {
        auto* slot = Engine::Runtime::Current().template TryGet<Slot>();
        return slot ? slot->instance.Get() : nullptr;
    }

    void Awake() override {
        auto& slot = runtime().template Get<Slot>();
        if (!slot.instance) {
            slot.instance = SelfRef<T>();
        } else if (slot.instance.Get() != this) {
            runtime().Destroy(gameObject());
        }
        if (isDontDestroyOnLoad) gameObject().SetKeepAlive(true);
        OnSingletonAwake();
    }

protected:
    virtual void OnSingletonAwake() {}

private:
    struct Slot {
        Engine::Ref<T> instance;
    };
};

}  // namespace Ostmere

namespace Corvane {
// The maker's layer carries its own identical copy of the convention.
template <class T>
using Singleton = Ostmere::Singleton<T>;
}  // namespace Corvane
