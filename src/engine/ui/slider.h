// A bar with a value between minValue and maxValue. The fill rectangle stretches from the start
// of its parent to the value (or, when the fill has a Filled Image, its fillAmount follows the
// value instead); the handle sits at the value. Pressing the bar jumps the value to the pointer,
// dragging moves it; pressing the handle keeps the offset at which it was taken.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace Engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    Direction direction = Direction::LeftToRight;
    Event<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    // Setting a bound or wholeNumbers re-clamps the value, raising onValueChanged if it moved.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);
    // Clamped to the bounds (rounded when wholeNumbers); raises onValueChanged only on a change.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t) {
        SetValue(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(t)));
    }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnEnable() override { UpdateVisuals(); }

    void UpdateVisuals();

  private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateDrag(Vec2 screen);
    bool Horizontal() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    RectTransform* ClickRect() const;

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    Vec2 offset_{};  // where on the handle it was taken, local to the handle's parent
};

}  // namespace Engine
