// Pointer events as game components receive them. A component takes an event by also deriving
// from the handler interface:
//
//     class BenchInput : public Engine::Component, public Engine::IPointerDownHandler, ... {
//         void OnPointerDown(Engine::PointerEventData& e) override;
//     };
//
// The event system sends an event to the object under the pointer or, when that object has no
// component taking it, to the nearest ancestor that has one; every component of that object that
// takes the event gets it, in component order. Positions are screen pixels (reference canvas,
// origin top left).
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {

class Collider2D;

// One entry of the hit list: an interface element (a Graphic that takes the pointer) or a world
// collider seen through the main camera. Interface hits come first, topmost first; world hits
// follow in the physics world's query order.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Collider2D* collider = nullptr;  // world hits only
    int sortingOrder = 0;            // the canvas's order (interface hits)
    int depth = 0;                   // draw position within the canvas; higher is on top
    Vec2 screenPosition{};
    Vec3 worldPosition{};  // canvas space for interface hits, world units for colliders
    bool isValid() const { return static_cast<bool>(gameObject); }
    bool isInterface() const { return collider == nullptr; }
};

struct PointerEventData {
    Vec2 position{};                  // where the pointer is now
    Vec2 delta{};                     // moved since the last frame
    Vec2 pressPosition{};             // where it went down
    Ref<GameObject> pointerEnter;     // the object the pointer is over (first hit)
    Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // the object that was hit by the press
    Ref<GameObject> pointerClick;     // the object that would take a click of this press
    Ref<GameObject> pointerDrag;      // the object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<RaycastResult> hits;  // the hit list at `position`, this frame
    bool eligibleForClick = false;
    bool dragging = false;
    // A drag handler may clear this in OnInitializePotentialDrag to start dragging at once.
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;  // real time of the last click
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

// Whether the object has an active, enabled component taking events of interface H.
template <class H>
bool HasHandler(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (auto& c : object.components())
        if (c->enabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The object itself or its nearest ancestor that takes H; null when none does.
template <class H>
GameObject* GetEventHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls `fn(handler)` on every enabled component of `object` taking H, in component order;
// returns whether there was one. Safe against a handler that destroys or deactivates the object.
template <class H, class F>
bool ExecuteOn(GameObject& object, F&& fn) {
    if (!object.activeInHierarchy()) return false;
    auto life = object.Life();
    bool any = false;
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (!c->enabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            any = true;
            fn(*h);
            if (!life->alive || !object.activeInHierarchy()) break;
        }
    }
    return any;
}

// Sends to the object or its nearest ancestor taking H; returns the object that took it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* object, F&& fn) {
    GameObject* target = GetEventHandler<H>(object);
    if (target) ExecuteOn<H>(*target, fn);
    return target;
}

}  // namespace Engine
