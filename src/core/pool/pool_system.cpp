/*
 * Serves the static pool calls from the current runtime's map through the shared PoolOps. TakeOut
 * looks for Pellum's IPooledObject here, so a component with only the Ostmere interface is not
 * called.
 */
#include "core/pool/pool_system.h"

#include "engine/core/runtime.h"

namespace Pellum {

PoolSystem::State& PoolSystem::Current() {
    return Engine::Runtime::Current().Get<State>();
}

Engine::GameObject* PoolSystem::GetFromPool(std::string_view key) {
    return Ostmere::PoolOps::TakeOut<IPooledObject>(Current().poolDictionary, key);
}

void PoolSystem::ObjectToPool(std::string_view key, Engine::GameObject& obj) {
    Ostmere::PoolOps::PutBack(Current().poolDictionary, key, obj);
}

void PoolSystem::ClearPool() {
    Current().poolDictionary.clear();
}

}  // namespace Pellum
