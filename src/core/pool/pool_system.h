// PoolSystem: the pools that outlive a battle scene — effects that return themselves after a
// fixed time through their PoolSupporter. Its map belongs to the runtime, so it survives scene
// loads; the objects in it do not, which is why the gameplay screen clears it when it starts.
#pragma once

#include <deque>
#include <string_view>

#include "core/pool/pool.h"

namespace Pellum {

// Implemented by a component of an object that wants to hear when PoolSystem hands it out.
class IPooledObject {
  public:
    virtual ~IPooledObject() = default;
    virtual void OnObjectSpawn() = 0;
};

class PoolSystem {
  public:
    // The per-runtime state behind the static operations.
    struct State {
        Ostmere::PoolMap poolDictionary;
        std::deque<Ostmere::Pool> pools;  // declared for pre-filled pools; nothing fills it
    };
    static State& Current();

    // Take-out (see Ostmere::PoolOps::TakeOut); null for an unknown key or an empty queue.
    static Engine::GameObject* GetFromPool(std::string_view key);
    static void ObjectToPool(std::string_view key, Engine::GameObject& obj);
    // Forgets every queue without touching the objects.
    static void ClearPool();
};

}  // namespace Pellum
