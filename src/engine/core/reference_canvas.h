// The reference canvas: the fixed page, in pixels, that the interface is laid out on, pointer
// positions are given in and the world camera maps to. Its size is the game's choice, passed in
// RuntimeOptions; windows scale the page to fit.
//
// Two ways of writing a point on it are easy to mix up:
//   * canvas space: origin at the BOTTOM LEFT, y up (layout maths, interface Transforms);
//   * screen space: origin at the TOP LEFT, y down (the pointer, the renderer, hit tests).
#pragma once

#include "engine/core/math.h"

namespace Engine {

struct ReferenceCanvas {
    Vec2 size;  // width, height

    constexpr Vec2 ScreenToCanvas(Vec2 screen) const { return {screen.x, size.y - screen.y}; }
    constexpr Vec2 CanvasToScreen(Vec2 canvas) const { return {canvas.x, size.y - canvas.y}; }
    constexpr Rect Bounds() const { return {0, 0, size.x, size.y}; }
    constexpr Vec2 Center() const { return size / 2; }
    // On the page (either space: both cover the same rectangle).
    constexpr bool Contains(Vec2 p) const { return Bounds().Contains(p); }
};

}  // namespace Engine
