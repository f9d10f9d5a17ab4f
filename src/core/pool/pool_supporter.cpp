/*
 * Counts down on game time and then hands its own object to PoolSystem. AutoReturn_IE only sets a
 * deadline; Update checks it and fires once per arming.
 */
#include "core/pool/pool_supporter.h"

#include "core/pool/pool_system.h"
#include "core/utility/log_utils.h"
#include "engine/core/runtime.h"

namespace Pellum {

void PoolSupporter::ReturnToPool(const std::string& returnKey) {
    PoolSystem::ObjectToPool(returnKey, gameObject());
}

void PoolSupporter::AutoReturn_IE() {
    if (!gameObject().activeInHierarchy()) {
        // An inactive object runs no timed steps; it would never come back.
        LogUtils::Log(fmt::format("PoolSupporter: {} is inactive, no return started", name()));
        return;
    }
    armed_ = true;
    due_ = runtime().time().time() + timer;
    frame_ = runtime().time().frameCount();
}

void PoolSupporter::Update() {
    if (!armed_) return;
    // With timer 0 the deadline is already met, so the frame test holds the return back to a later
    // frame.
    if (runtime().time().frameCount() == frame_ || runtime().time().time() < due_) return;
    armed_ = false;
    ReturnToPool(key);
}

}  // namespace Pellum
