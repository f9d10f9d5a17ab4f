// Finding interface elements from scripts and tests: `click NAME` presses the centre of the element
// with that name that a player would press, the topmost one on screen that can take the tap.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace Engine {

class Runtime;

// The active object named `name` with a RectTransform inside an enabled canvas that lies on top:
// canvases from the top of the drawing order down and, inside one, the later drawn first (children
// over their parent, later siblings over earlier ones). Of those, the first that can be pressed —
// not faded out to alpha 0, under no group that refuses interaction or lets the pointer through,
// not shrunk to nothing — so that a panel opened over another one answers for its own button of
// the same name. When none can be pressed, the first match in depth-first order from the top
// canvas, so that a script can still read a hidden element. Null when there is none.
GameObject* FindUiElement(Runtime& rt, std::string_view name);

// The centre of an interface element's rectangle in screen pixels; empty for an object without a
// RectTransform.
std::optional<Vec2> UiElementScreenCenter(GameObject& element);

}  // namespace Engine
