// Finding interface elements from scripts and tests: `click NAME` presses the centre of the first
// active element with that name.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace Engine {

class Runtime;

// The first active object named `name` inside an enabled canvas with a RectTransform: canvases
// from the top of the drawing order down, each searched depth first (parent before children,
// earlier siblings first). Null when there is none.
GameObject* FindUiElement(Runtime& rt, std::string_view name);

// The centre of an interface element's rectangle in screen pixels; empty for an object without a
// RectTransform.
std::optional<Vec2> UiElementScreenCenter(GameObject& element);

}  // namespace Engine
