// A few-vertex convex polygon around the covered pixels of a rasterised drawing. A software
// rasteriser (and a phone's GPU) pays for every pixel a quad covers, transparent or not; a round
// monster or an oval shadow drawn as this polygon instead of its box costs a fifth less.
#pragma once

#include <SDL2/SDL.h>

#include "engine/core/math.h"

namespace Ostmere::App {

constexpr int kMaxOutlinePoints = 12;

struct ArtOutline {
    // Corners in order around the polygon, as fractions of the drawing from its left and top.
    Engine::Vec2 points[kMaxOutlinePoints];
    int count = 0;  // 0: no outline worth drawing, draw the covered box instead
};

// The outline of an ARGB8888 surface: convex, holding every pixel with any alpha and one pixel
// of margin around it (linear filtering reaches that far), inside the covered box with that
// margin. Left empty when the drawing covers nothing or the polygon would save little.
ArtOutline TightOutline(const SDL_Surface* argb);

// Up to two rectangles of fully opaque pixels of an ARGB8888 surface (in pixels): the largest,
// and the one that adds most to it (a round body's wide and tall bars, a panel's full-width
// band under its rounded corners). Anything drawn under them is hidden. `clampedEdges`: the
// texture repeats its edge pixels outwards, so a rectangle on the edge loses nothing there.
// Small ones (under 64 pixels or 3 wide) are left out; returns how many.
int OpaqueInteriors(const SDL_Surface* argb, bool clampedEdges, SDL_Rect out[2]);

}  // namespace Ostmere::App
