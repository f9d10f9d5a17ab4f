// Where the reference canvas (the runtime's canvas(), sized by the game) lands in a window: scaled
// uniformly to fit, centred, with bars on the sides (wide windows) or above and below (tall
// windows). Two sizes matter on high-DPI screens: events arrive in window points, drawing happens
// in drawable pixels; the ratio between them is kept so a click and the pixel under it agree.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace Engine {

struct Viewport {
    Vec2 reference;             // the reference canvas's size, in reference pixels
    Rect area;                  // the canvas, in drawable pixels
    float scale = 1;            // drawable pixels per reference pixel
    float pointsToPixelsX = 1;  // drawable pixels per window point
    float pointsToPixelsY = 1;

    // reference: the canvas's size; window*: the size events are reported in; drawable*: the size
    // the renderer draws into. A zero drawable size (a minimised window) falls back to the window
    // size, and a zero window yields a 1 × 1 area rather than a division by zero.
    static Viewport Fit(Vec2 reference, int windowW, int windowH, int drawableW, int drawableH) {
        Viewport v;
        v.reference = reference;
        windowW = std::max(windowW, 1);
        windowH = std::max(windowH, 1);
        if (drawableW <= 0 || drawableH <= 0) {
            drawableW = windowW;
            drawableH = windowH;
        }
        v.pointsToPixelsX = static_cast<float>(drawableW) / static_cast<float>(windowW);
        v.pointsToPixelsY = static_cast<float>(drawableH) / static_cast<float>(windowH);
        float dw = static_cast<float>(drawableW), dh = static_cast<float>(drawableH);
        v.scale = std::min(dw / reference.x, dh / reference.y);
        float w = reference.x * v.scale, h = reference.y * v.scale;
        v.area = {(dw - w) / 2, (dh - h) / 2, w, h};
        return v;
    }
    static Viewport Fit(Vec2 reference, int w, int h) { return Fit(reference, w, h, w, h); }

    Vec2 ReferenceToDrawable(Vec2 r) const { return {area.x + r.x * scale, area.y + r.y * scale}; }
    Vec2 DrawableToReference(Vec2 d) const {
        return {(d.x - area.x) / scale, (d.y - area.y) / scale};
    }
    // A window point (mouse or touch) to reference pixels. Points on the bars map outside the
    // reference canvas, which the interface treats as a miss.
    Vec2 WindowToReference(Vec2 p) const {
        return DrawableToReference({p.x * pointsToPixelsX, p.y * pointsToPixelsY});
    }
    Vec2 ReferenceToWindow(Vec2 r) const {
        Vec2 d = ReferenceToDrawable(r);
        return {d.x / pointsToPixelsX, d.y / pointsToPixelsY};
    }
    // A touch reported as fractions of the window (0..1) to reference pixels.
    Vec2 NormalizedToReference(Vec2 n, int windowW, int windowH) const {
        return WindowToReference(
            {n.x * static_cast<float>(windowW), n.y * static_cast<float>(windowH)});
    }
};

}  // namespace Engine
