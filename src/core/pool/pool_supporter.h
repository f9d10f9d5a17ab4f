// PoolSupporter: put on an instance by its creator, it sends the instance back to PoolSystem under
// its key after `timer` seconds of game time. The creator's pattern:
//
//   GameObject* fx = PoolSystem::GetFromPool(key);
//   if (!fx) { fx = rt.Instantiate(templ); auto& s = fx->AddComponent<PoolSupporter>();
//              s.key = key; s.timer = 1.25f; }
//   fx->GetComponent<PoolSupporter>()->AutoReturn_IE();
//
// The wait behaves like a routine owned by the instance: it stands still while the time scale is
// 0 and is dropped when the instance is deactivated or destroyed. It is kept as a deadline rather
// than a coroutine so that arming it allocates nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace Pellum {

class PoolSupporter : public Engine::Component {
  public:
    float timer = 0;  // seconds until return
    std::string key;  // the pool key

    // PoolSystem::ObjectToPool(key, this instance).
    void ReturnToPool(const std::string& key);
    // Starts (or restarts) the wait of `timer` seconds, then ReturnToPool(key).
    void AutoReturn_IE();
    bool IsReturnPending() const { return armed_; }

    void Update() override;
    void OnDisable() override { armed_ = false; }

  private:
    bool armed_ = false;
    double due_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace Pellum
