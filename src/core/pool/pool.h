// The shared pieces of the game's object pools: the record of a pre-filled pool and the interface
// of an object that wants to hear when a pool hands it out.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/pool/object_queue.h"

namespace Ostmere {

// One pre-filled pool: its key, the template its instances are built from, and how many.
struct Pool {
    std::string tag;
    std::string templateName;
    int size = 0;
};

// Implemented by a component of a pooled object (the enemy): called each time the battle scene's
// pool manager takes the object out with GetFromPool.
class IPooledObject {
  public:
    virtual ~IPooledObject() = default;
    virtual void OnObjectSpawn() = 0;
};

// Pool key -> its queue. Lookups by string_view allocate nothing.
using PoolMap = std::map<std::string, ObjectQueue, std::less<>>;

}  // namespace Ostmere

namespace Ostmere::PoolOps {

// Take-out: the front object of the key's queue, activated, told it was spawned when it carries
// the pool's Pooled interface. An object destroyed while it waited in the queue (its scene is
// gone) is dropped rather than handed out. Null when the key is unknown or the queue runs dry.
template <class Pooled>
Engine::GameObject* TakeOut(PoolMap& pools, std::string_view key) {
    auto it = pools.find(key);
    if (it == pools.end()) return nullptr;
    ObjectQueue& queue = it->second;
    while (!queue.empty()) {
        Engine::GameObject* obj = queue.pop_front().Get();
        if (!obj || obj->pendingDestroy()) continue;
        obj->SetActive(true);
        if (auto* pooled = obj->GetComponent<Pooled>()) pooled->OnObjectSpawn();
        return obj;
    }
    return nullptr;
}

// Return: deactivate and queue under the key, creating the queue for an unknown key. Nothing
// stops an object from being queued twice; callers return each object once.
inline void PutBack(PoolMap& pools, std::string_view key, Engine::GameObject& obj) {
    obj.SetActive(false);
    auto it = pools.find(key);
    if (it == pools.end()) it = pools.emplace(std::string(key), ObjectQueue{}).first;
    it->second.push_back(obj.SelfRef());
}

}  // namespace Ostmere::PoolOps
