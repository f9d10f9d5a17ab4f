// ActionHelper.StartAction: a routine that waits `delay` seconds of game time (standing still
// while the time scale is 0) and then runs the action, if there is one. The caller runs it on its
// own object, so it dies with that object:
//
//   StartRoutine(ActionHelper::StartAction([this] { isShowingNormalAd = false; }, 3));
#pragma once

#include <functional>

#include "engine/core/routine.h"

namespace Ostmere {

class ActionHelper {
  public:
    static Engine::Routine StartAction(std::function<void()> action, float delay);
};

}  // namespace Ostmere
