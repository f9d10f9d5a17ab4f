/*
 * Keeps pre-filled and on-demand queues of scene objects, and times their delayed hiding and
 * returning. Start lists the pools and then builds them; GetObject cycles a queue, with GetVFX and
 * GetAuto built on it, while GetFromPool removes an object until it is put back. GetAuto and
 * ImpactToPool only record a deadline in pending_, which Update carries out on a later frame.
 */
#include "core/pool/object_pooler_manager.h"

#include <algorithm>

#include "core/utility/extensions.h"
#include "engine/core/runtime.h"

namespace Ostmere {

void ObjectPoolerManager::OnSingletonAwake() {
    pending_.reserve(64);
}

void ObjectPoolerManager::Start() {
    CreatePoolList();
    CreatePoolDictionary();
}

void ObjectPoolerManager::CreatePoolList() {
    pools.push_back({EnemyDie, enemyDie, 10});
    pools.push_back({MergeVfx, mergeVFX, 15});
    pools.push_back({Coin, coin, 15});
    pools.push_back({SmokeVfx, smokeVfx, 15});
}

void ObjectPoolerManager::CreatePoolDictionary() {
    for (const Pool& pool : pools) {
        ObjectQueue queue;
        // A negative size would turn into a huge std::size_t, so it is raised to 0 first.
        queue.reserve(static_cast<std::size_t>(std::max(pool.size, 0)));
        for (int i = 0; i < pool.size; ++i) {
            Engine::GameObject* obj = CreateInstance(pool.templateName);
            if (!obj) break;  // an unknown template is logged once, not size times
            obj->SetActive(false);
            queue.push_back(obj->SelfRef());
        }
        // Stored even when no instance could be built; GetObject then finds an empty queue and
        // returns null.
        poolDictionary.insert_or_assign(pool.tag, std::move(queue));
    }
}

Engine::GameObject* ObjectPoolerManager::CreateInstance(std::string_view templateName) {
    return runtime().Instantiate(templateName, &gameObject());
}

Engine::GameObject* ObjectPoolerManager::GetObject(std::string_view key) {
    auto it = poolDictionary.find(key);
    if (it == poolDictionary.end()) return nullptr;
    ObjectQueue& ring = it->second;
    // A ring object can only be missing if something destroyed it; the ring closes over the gap.
    while (!ring.empty()) {
        ObjectQueue::Item item = ring.pop_front();
        Engine::GameObject* obj = item.Get();
        if (!obj || obj->pendingDestroy()) continue;
        obj->SetActive(true);
        // Back in line at once, though still in use: with 10 objects, the eleventh call hands out
        // the first again.
        ring.push_back(std::move(item));
        return obj;
    }
    return nullptr;
}

void ObjectPoolerManager::GetVFX(std::string_view key, Engine::Vec3 pos) {
    Engine::GameObject* obj = GetObject(key);
    if (!obj) return;
    obj->transform().SetPosition(pos);
    Pellum::Extensions::PlayAll(*obj);
}

void ObjectPoolerManager::GetAuto(std::string_view key, Engine::Vec3 pos, float timeActive) {
    Engine::GameObject* obj = GetObject(key);
    if (!obj) return;
    obj->transform().SetPosition(pos);
    const double due = runtime().time().time() + timeActive;
    const std::uint64_t frame = runtime().time().frameCount();
    // Only hide records are matched, so a ring object keeps a single deadline: shown at 10 s for
    // 0.5 s and again at 10.3 s, it hides at 10.8 s, not 10.5 s.
    for (Pending& p : pending_) {
        if (!p.returnTo && p.obj.Get() == obj) {
            p.due = due;
            p.frame = frame;
            return;
        }
    }
    pending_.push_back({obj->SelfRef(), nullptr, due, frame});
}

Engine::GameObject* ObjectPoolerManager::GetFromPool(std::string_view key) {
    return PoolOps::TakeOut<IPooledObject>(poolDictionary, key);
}

void ObjectPoolerManager::ObjectToPool(std::string_view key, Engine::GameObject& obj) {
    PoolOps::PutBack(poolDictionary, key, obj);
}

void ObjectPoolerManager::ImpactToPool(std::string_view key, Engine::GameObject& obj) {
    // The queue is made now so the delayed return needs no key (and no string) later.
    auto it = poolDictionary.find(key);
    if (it == poolDictionary.end())
        it = poolDictionary.emplace(std::string(key), ObjectQueue{}).first;
    // The record holds the queue's address. std::map nodes stay put as keys are added, but erasing
    // this key before the return would leave the pointer dangling.
    pending_.push_back({obj.SelfRef(), &it->second, runtime().time().time() + kImpactReturnDelay,
                        runtime().time().frameCount()});
}

void ObjectPoolerManager::Update() {
    if (pending_.empty()) return;
    const double now = runtime().time().time();
    const std::uint64_t frame = runtime().time().frameCount();
    bool any = false;
    // Index loop: a hide may run OnDisable handlers that ask for more delayed steps.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (p.frame == frame || now < p.due) continue;
        if (Engine::GameObject* obj = p.obj.Get()) {
            // Everything needed from p is taken before SetActive: a handler that adds a record may
            // make pending_ reallocate and leave p dangling. The emptied obj also marks the record
            // as finished for the sweep below.
            ObjectQueue* queue = p.returnTo;
            p.obj.Reset();
            obj->SetActive(false);
            if (queue) queue->push_back(obj->SelfRef());
        } else {
            p.obj.Reset();
        }
        any = true;
    }
    if (any) std::erase_if(pending_, [](const Pending& p) { return !p.obj.Raw(); });
}

}  // namespace Ostmere
