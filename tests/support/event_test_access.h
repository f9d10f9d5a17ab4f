// Lets a test stand in for an event's owner: only the owners named in an OwnedEvent raise it in the
// game, and a test raises it as if it were one of them.
#pragma once

#include <utility>

#include "engine/core/event.h"

namespace Engine {

struct EventTestAccess {
    template <class Event, class... Args>
    static void Raise(Event& event, Args&&... args) {
        event.Raise(std::forward<Args>(args)...);
    }
};

}  // namespace Engine
