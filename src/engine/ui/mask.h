// Clipping and the tutorial's cut-out overlay.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

// Clips every descendant to this element's rectangle, in drawing and in hit tests: a point outside
// it hits nothing below it. The element's own Graphic (if any) is drawn only when showMaskGraphic.
// The renderer clips to the mask's screen bounds (axis-aligned); hit tests use the exact,
// possibly rotated rectangle.
class Mask : public Component {
  public:
    static constexpr bool kIsMask = true;  // found by GameObject::GetComponent without a search
    bool showMaskGraphic = true;
};

// A dark layer over its rectangle (usually the whole screen) with transparent holes. The holes
// are other elements' rectangles, usually children of the overlay, so they can be moved and
// resized (tweened) like any element. The pointer passes through only inside a hole; elsewhere the
// overlay stops it. A hole of zero width or height is closed.
class CutoutMask : public Graphic {
  public:
    CutoutMask() { color = Color(0, 0, 0, 0.7f); }

    std::vector<Ref<RectTransform>> holes;
    void AddHole(RectTransform& hole) { holes.push_back(hole.SelfRef<RectTransform>()); }

    // Whether a screen point is inside an open hole (live, active, non-empty).
    bool InsideHole(Vec2 screenPoint) const;
    bool HitTestInside(Vec2 screenPoint) override { return !InsideHole(screenPoint); }
};

}  // namespace Engine
