/*
 * Builds tweens from a getter, a setter and an end value handed to the runtime's TweenManager. The
 * closures hold bare component pointers, so a tween must not step once its component is gone. The
 * first argument to To is the target, the key by which DOKill finds the tween later.
 */
#include "engine/ui/ui_tweens.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace Engine {

namespace {
TweenManager& Manager(Component& c) {
    return c.runtime().Get<TweenManager>();
}
float Snap(float v, bool snapping) {
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4.
    return snapping ? std::nearbyint(v) : v;
}
Vec2 Snap(Vec2 v, bool snapping) {
    return {Snap(v.x, snapping), Snap(v.y, snapping)};
}
}  // namespace

Tween DOFade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Manager(graphic).To(
        graphic, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration);
}

Tween DOColor(Graphic& graphic, Color to, float duration) {
    Graphic* g = &graphic;
    return Manager(graphic).To(
        graphic, [g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration);
}

Tween DOFade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Manager(group).To(
        group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration);
}

// A goal above 1 is cut to 1 before the tween starts, so the fill changes over the whole duration.
Tween DOFillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return Manager(image).To(
        image, [i] { return i->fillAmount; }, [i](float v) { i->SetFillAmount(v); },
        Mathf::Clamp01(to), duration);
}

// Snapping acts in the setter, on the value written and not on the goal: a goal of 10.4 leaves the
// element at 10.
Tween DOAnchorPos(RectTransform& rect, Vec2 to, float duration, bool snapping) {
    RectTransform* r = &rect;
    return Manager(rect).To(
        rect.transform(), [r] { return r->anchoredPosition(); },
        [r, snapping](Vec2 v) { r->SetAnchoredPosition(Snap(v, snapping)); }, to, duration);
}

// Reads and writes x alone, so a DOAnchorPosY may run on the same element at once.
Tween DOAnchorPosX(RectTransform& rect, float to, float duration, bool snapping) {
    RectTransform* r = &rect;
    return Manager(rect).To(
        rect.transform(), [r] { return r->anchoredPosition().x; },
        [r, snapping](float x) { r->SetAnchoredPositionX(Snap(x, snapping)); }, to, duration);
}

Tween DOAnchorPosY(RectTransform& rect, float to, float duration, bool snapping) {
    RectTransform* r = &rect;
    return Manager(rect).To(
        rect.transform(), [r] { return r->anchoredPosition().y; },
        [r, snapping](float y) { r->SetAnchoredPositionY(Snap(y, snapping)); }, to, duration);
}

Tween DOSizeDelta(RectTransform& rect, Vec2 to, float duration, bool snapping) {
    RectTransform* r = &rect;
    return Manager(rect).To(
        rect.transform(), [r] { return r->sizeDelta(); },
        [r, snapping](Vec2 v) { r->SetSizeDelta(Snap(v, snapping)); }, to, duration);
}

// With snapping, steps at 1.2 and 1.4 both set 1, so onValueChanged is raised once for the two.
Tween DOValue(Slider& slider, float to, float duration, bool snapping) {
    Slider* s = &slider;
    return Manager(slider).To(
        slider, [s] { return s->value(); },
        [s, snapping](float v) { s->SetValue(Snap(v, snapping)); }, to, duration);
}

int DOKill(Component& target, bool complete) {
    return Manager(target).KillTarget(&target, complete);
}

}  // namespace Engine
