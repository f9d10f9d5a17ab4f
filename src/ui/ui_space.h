// Between the battle world and the interface: a world position as the interface sees it (canvas
// space: reference pixels, origin bottom left, y up — a Transform position of an interface
// element).
#pragma once

#include "engine/core/math.h"

namespace Ostmere::UiSpace {

// Through the battle camera; without one the world origin sits at the canvas centre.
Engine::Vec3 WorldToCanvas(Engine::Vec3 world);
// The inverse: a canvas point (origin bottom left) in the world, z 0.
Engine::Vec3 CanvasToWorld(Engine::Vec2 canvas);

}  // namespace Ostmere::UiSpace
