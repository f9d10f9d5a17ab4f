// The page the engine's own tests lay out on: a portrait screen the shape of the game's, kept
// here so that engine tests do not lean on the game's settings.
#pragma once

#include "engine/core/math.h"

namespace TestSupport {

inline constexpr Engine::Vec2 kTestCanvas{1080, 1920};

}  // namespace TestSupport
