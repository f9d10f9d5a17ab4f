// A scrolling list: dragging moves `content` inside `viewport` (the ScrollRect's own rectangle
// when no viewport is set). After a drag the content keeps its speed and slows down (inertia),
// and content pulled past an edge springs back (Elastic) or never leaves it (Clamped). Runs on
// real time, so lists scroll while the battle is paused.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring-back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after one second
    Vec2 velocity{};                  // canvas pixels per second, y up

    // The content's position in canvas space changed (drag, inertia, spring-back); the argument is
    // the normalised position (0..1 per axis, 0 = left / bottom).
    Event<Vec2> onValueChanged;
    // A drag on the list ended (after the drag handlers of the same object have run).
    Event<PointerEventData&> onEndDrag;

    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 n);
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

  private:
    RectTransform& ViewRect();
    // How far the content's bounds are outside the view (per axis, canvas pixels) if it were
    // moved by `delta`; zero when it fits.
    Vec2 CalculateOffset(Vec2 delta);
    void SetContentAnchoredPosition(Vec2 p);
    // Content bounds in the view's local space.
    Rect ContentBoundsInView();

    bool dragging_ = false;
    Vec2 pointerStartLocal_{};
    Vec2 contentStart_{};
    Vec2 prevPosition_{};
    bool hasPrev_ = false;
};

}  // namespace Engine
