/*
 * Moves the content by rewriting its anchored position, either from the pointer during a drag or
 * from velocity and spring-back in Update. Both paths ask CalculateOffset how far the content
 * would leave a gap at the view's edge, and then correct for it according to movementType. While a
 * drag runs, Update moves nothing but measures the content's speed, which becomes the glide after
 * release. It also compares the position with prevPosition_ to raise onValueChanged, so several
 * moves within a frame give one event.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/core/runtime.h"

namespace Engine {

namespace {

// Past an edge the list follows the finger less and less, never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
    // The pull starts at 0.55 of the finger's movement and flattens out: 100 pixels past the edge
    // of a 100 pixel view gives 1 - 1/1.55, about 35 pixels.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target (the usual game-programming smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step reached or passed the target from either side; the result then lands
    // exactly on it and the velocity becomes zero.
    if ((originalTo - current > 0) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / dt;
    }
    return output;
}

struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
};

Bounds BoundsOf(Rect r) {
    return {{r.x, r.y}, {r.x + r.w, r.y + r.h}};
}

}  // namespace

RectTransform& ScrollRect::ViewRect() {
    if (viewport) return *viewport;
    return RectOf(gameObject());
}

Rect ScrollRect::ContentBoundsInView() {
    if (!content) return {};
    RectTransform& view = ViewRect();
    view.Sync();
    auto corners = content->CanvasCorners();
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi = -lo;
    for (Vec2 c : corners) {
        // Going through canvas space accounts for scale and rotation of both elements; the result
        // is the axis-aligned box around the four corners.
        Vec3 l = view.transform().InverseTransformPoint({c.x, c.y, 0});
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    // Content smaller than the view counts as the view's size, grown about the content's pivot,
    // so a short list rests where its pivot says instead of being pushed to an edge.
    Rect v = view.rect();
    Vec2 pivot = content->pivot();
    Vec2 size = hi - lo;
    if (size.x < v.w) {
        float d = v.w - size.x;
        lo.x -= d * pivot.x;
        hi.x += d * (1 - pivot.x);
    }
    if (size.y < v.h) {
        // A 100 high list in a 300 high view with pivot y 1 has d = 200: the bottom drops by 200
        // and the top stays, so the list rests at the top.
        float d = v.h - size.y;
        lo.y -= d * pivot.y;
        hi.y += d * (1 - pivot.y);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Bounds view = BoundsOf(ViewRect().rect());
    Bounds c = BoundsOf(ContentBoundsInView());
    // The result is the correction to add to the move. With a view from 0 to 300 and content from
    // -50 to 450, a delta of 80 puts the left edge at 30, so the offset is -30.
    Vec2 lo = c.min + delta, hi = c.max + delta;
    if (horizontal) {
        if (lo.x > view.min.x)
            offset.x = view.min.x - lo.x;
        else if (hi.x < view.max.x)
            offset.x = view.max.x - hi.x;
    }
    if (vertical) {
        if (hi.y < view.max.y)
            offset.y = view.max.y - hi.y;
        else if (lo.y > view.min.y)
            offset.y = view.min.y - lo.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    Vec2 now = content->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    // Skipping an equal position avoids marking the layout changed for nothing. Callers check
    // content for null beforehand.
    if (p != now) content->SetAnchoredPosition(p);
}

Vec2 ScrollRect::normalizedPosition() {
    if (!content) return {};
    Bounds view = BoundsOf(ViewRect().rect());
    Bounds c = BoundsOf(ContentBoundsInView());
    auto axis = [](float viewMin, float contentMin, float hidden) {
        if (hidden <= 0) return viewMin > contentMin ? 1.0f : 0.0f;
        // Content 500 wide in a 300 wide view hides 200; with its left edge 50 before the view's,
        // the result is 0.25. There is no clamping, so content pulled past an edge gives values
        // below 0 or above 1.
        return (viewMin - contentMin) / hidden;
    };
    return {axis(view.min.x, c.min.x, c.size().x - view.size().x),
            axis(view.min.y, c.min.y, c.size().y - view.size().y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    if (!content) return;
    Bounds view = BoundsOf(ViewRect().rect());
    Bounds c = BoundsOf(ContentBoundsInView());
    Vec2 p = content->anchoredPosition();
    Vec2 hidden = c.size() - view.size();
    Vec2 target{view.min.x - n.x * hidden.x, view.min.y - n.y * hidden.y};
    if (horizontal) p.x += target.x - c.min.x;
    if (vertical) p.y += target.y - c.min.y;
    SetContentAnchoredPosition(p);
    // Recording the new position here keeps the next Update from reporting this jump through
    // onValueChanged or counting it as drag speed.
    prevPosition_ = content->anchoredPosition();
    hasPrev_ = true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*e*/) {
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    // From the press, not from where the threshold was crossed, so the list stays under the finger.
    if (!ViewRect().ScreenPointToLocalPoint(e.pressPosition, pointerStartLocal_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content || !isActiveAndEnabled()) return;
    Vec2 local;
    if (!ViewRect().ScreenPointToLocalPoint(e.position, local)) return;
    // Computed from the start of the drag instead of the previous event, so edge corrections do
    // not accumulate and the content returns with the finger.
    Vec2 position = contentStart_ + (local - pointerStartLocal_);
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    // This puts the content exactly on the edge; Elastic then gives back a damped part of the
    // overshoot.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect v = ViewRect().rect();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, v.w);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, v.h);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!dragging_) return;
    // Cleared before the event so listeners see dragging() as false. A drag already cut short by
    // OnDisable raises no event here.
    dragging_ = false;
    onEndDrag.Raise(e);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
}

void ScrollRect::Update() {
    if (!content) return;
    const float dt = runtime().time().unscaledDeltaTime();
    // Both the spring and the drag speed divide by dt.
    if (dt <= 0) return;
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
        Vec2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& pos = axis == 0 ? position.x : position.y;
            float& vel = axis == 0 ? velocity.x : velocity.y;
            float off = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && off != 0) {
                // The target is the edge, recomputed from the current offset every frame, while
                // vel carries the glide's speed into the spring.
                pos = SmoothDamp(pos, pos + off, vel, elasticity, dt);
                if (std::fabs(vel) < 1) vel = 0;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, a speed of
                // 1000 falls to about 367 after half a second, however many frames that takes.
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1) vel = 0;
                pos += vel * dt;
            } else {
                vel = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    Vec2 now = content->anchoredPosition();
    if (dragging_ && inertia && hasPrev_) {
        Vec2 v = (now - prevPosition_) / dt;
        // Blending smooths uneven pointer movement: at 60 frames per second about a sixth of the
        // difference is taken per frame.
        float t = std::min(1.0f, dt * 10);
        velocity = velocity + (v - velocity) * t;
    }
    if (!hasPrev_ || now != prevPosition_) {
        // The first pass merely records a starting position, so no change is reported for it.
        if (hasPrev_) onValueChanged.Raise(normalizedPosition());
        prevPosition_ = now;
        hasPrev_ = true;
    }
}

}  // namespace Engine
