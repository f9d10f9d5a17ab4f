/*
 * Maps pointer positions to a value and the value back to the anchors of the fill and the handle.
 * Changes funnel through Set, which clamps, redraws and then notifies. Pointer input is measured
 * along the handle's parent rectangle, or the fill's when there is no such parent, less the grab
 * offset stored at press time.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/ui/graphic.h"

namespace Engine {

namespace {
RectTransform* ParentRectOf(RectTransform* r) {
    if (!r || !r->gameObject().parent()) return nullptr;
    return r->gameObject().parent()->GetComponent<RectTransform>();
}
float& Axis(Vec2& v, bool horizontal) {
    return horizontal ? v.x : v.y;
}
}  // namespace

float Slider::ClampValue(float v) const {
    // Below the minimum wins over above the maximum, so crossed bounds settle on the minimum.
    if (v < min_)
        v = min_;
    else if (v > max_)
        v = max_;
    if (whole_) v = std::nearbyint(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    if (clamped == value_) {
        // The picture can change while the value does not: at value 5, raising the maximum from 10
        // to 20 moves the handle from 0.5 to 0.25.
        UpdateVisuals();
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::SetMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool whole) {
    if (whole == whole_) return;
    whole_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero.
    if (std::fabs(max_ - min_) < 1e-12f) return 0;
    return Mathf::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool h = Horizontal();
    if (fillRect && ParentRectOf(fillRect)) {
        Vec2 lo{0, 0}, hi{1, 1};
        auto* image = fillRect->gameObject().GetComponent<Image>();
        // A Filled image shows the value through fillAmount and keeps the full area; others are
        // resized by their anchors. At t = 0.3, a reversed fill spans 0.7 to 1.
        if (image && image->type == Image::Type::Filled)
            image->fillAmount = t;
        else if (Reversed())
            Axis(lo, h) = 1 - t;
        else
            Axis(hi, h) = t;
        fillRect->SetAnchors(lo, hi);
    }
    if (handleRect && ParentRectOf(handleRect)) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Equal anchors on this axis make the handle a point that slides without stretching.
        Axis(lo, h) = Axis(hi, h) = Reversed() ? 1 - t : t;
        handleRect->SetAnchors(lo, hi);
    }
}

RectTransform* Slider::ClickRect() const {
    if (auto* r = ParentRectOf(handleRect)) return r;
    return ParentRectOf(fillRect);
}

void Slider::UpdateDrag(Vec2 screen) {
    RectTransform* area = ClickRect();
    if (!area) return;
    Rect r = area->rect();
    const bool h = Horizontal();
    float length = h ? r.w : r.h;
    if (length <= 0) return;
    Vec2 local;
    if (!area->ScreenPointToLocalPoint(screen, local)) return;
    // Measures from the area's lower edge. On a track from -100 to 100, a pointer at -40 becomes
    // 60; a grab offset of 10 leaves 50, so t is 0.25.
    local -= Vec2{r.x, r.y};
    local -= offset_;
    float t = Mathf::Clamp01(Axis(local, h) / length);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    offset_ = {};
    if (handleRect && handleRect->gameObject().activeInHierarchy() &&
        handleRect->ContainsScreenPoint(e.position)) {
        // Taken by the handle: keep where on it the pointer is, so the value does not jump.
        Vec2 local;
        if (handleRect->ScreenPointToLocalPoint(e.position, local)) offset_ = local;
        // Grabbing the handle leaves the value alone until a drag; a press elsewhere goes straight
        // to the pointer.
        return;
    }
    UpdateDrag(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    UpdateDrag(e.position);
}

}  // namespace Engine
