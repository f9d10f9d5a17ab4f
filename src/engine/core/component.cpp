/*
 * Forwards a component's calls to its object, and its routines to the runtime's scheduler with the
 * component as their owner. Enabling and starting depend on the state of that object.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Engine {

Transform& Component::transform() const { return object_->transform(); }
Runtime& Component::runtime() const { return object_->runtime(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !object_->pendingDestroy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the calls below, so code they run already reads the new value.
    enabled_ = enabled;
    // On an inactive object only the flag changes; Activate and Deactivate are not called.
    if (!object_ || !object_->activeInHierarchy()) return;
    if (enabled) {
        object_->Activate(*this);
    } else {
        // Like the engines the game was shaped on, disabling a component leaves its routines
        // running; only deactivating or destroying the object stops them.
        object_->Deactivate(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_ || !object_->activeInHierarchy() || object_->pendingDestroy()) {
        LogWarning("routine not started: object '{}' is inactive", name());
        return {};
    }
    return runtime().routines().Start(std::move(routine), this, false);
}

// Unlike StartRoutine, this accepts an inactive object; it refuses only a missing or dying one,
// with an empty handle and no warning.
RoutineHandle Component::StartAsync(Routine routine) {
    if (!object_ || object_->pendingDestroy()) return {};
    return runtime().routines().Start(std::move(routine), this, true);
}

void Component::StopRoutine(RoutineHandle& handle) { runtime().routines().Stop(handle); }

void Component::StopAllRoutines() { runtime().routines().StopOwnedBy(this, false); }

}  // namespace Engine
