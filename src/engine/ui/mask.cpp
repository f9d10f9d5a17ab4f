/*
 * Decides whether a screen point falls in an open hole, where the overlay lets the pointer
 * through.
 */
#include "engine/ui/mask.h"

namespace Engine {

bool CutoutMask::InsideHole(Vec2 screenPoint) const {
    // Overlapping holes act as their union.
    for (const auto& ref : holes) {
        RectTransform* hole = ref.Get();
        if (!hole || !hole->gameObject().activeInHierarchy()) continue;
        Rect r = hole->rect();
        if (r.w <= 0 || r.h <= 0) continue;  // a closed hole
        if (hole->ContainsScreenPoint(screenPoint)) return true;
    }
    return false;
}

}  // namespace Engine
