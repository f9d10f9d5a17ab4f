/*
 * Runs an action after a wait; the by-value parameter keeps it alive.
 */
#include "monetization/action_helper.h"

namespace Ostmere {

Engine::Routine ActionHelper::StartAction(std::function<void()> action, float delay) {
    co_await Engine::Wait(delay);
    if (action) action();
}

}  // namespace Ostmere
