// Tween shortcuts for interface components, on the tween manager's generic To. Graphics, groups
// and sliders are their own targets (DOKill(image) stops the image's fades); rectangle tweens
// target the element's Transform, so DOKill(transform) stops them together with its moves and
// scales. Interface animations usually play while the battle is paused: add SetUpdate(true).
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace Engine {

class Graphic;
class CanvasGroup;
class Image;
class RectTransform;
class Slider;
class Component;

// The colour's alpha (Image, Text, any Graphic).
Tween DOFade(Graphic& graphic, float alpha, float duration);
Tween DOColor(Graphic& graphic, Color to, float duration);
Tween DOFade(CanvasGroup& group, float alpha, float duration);
Tween DOFillAmount(Image& image, float to, float duration);

Tween DOAnchorPos(RectTransform& rect, Vec2 to, float duration, bool snapping = false);
Tween DOAnchorPosX(RectTransform& rect, float to, float duration, bool snapping = false);
Tween DOAnchorPosY(RectTransform& rect, float to, float duration, bool snapping = false);
Tween DOSizeDelta(RectTransform& rect, Vec2 to, float duration, bool snapping = false);

// Sets the slider's value at every step (raising onValueChanged as it changes).
Tween DOValue(Slider& slider, float to, float duration, bool snapping = false);

// Every tween whose target is this component: killed (optionally completed first).
int DOKill(Component& target, bool complete = false);

}  // namespace Engine
