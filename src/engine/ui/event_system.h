// The interface event system of one runtime: `rt.Get<EventSystem>()` (a Canvas creates it).
//
// In the input phase of every frame it reads Engine::Input, builds the hit list at the pointer and
// sends pointer events:
//   * down: OnPointerDown to the first hit (or its nearest ancestor taking it); the object taking
//     the press is that one or, failing that, the nearest taking clicks; the drag goes to the
//     nearest taking drags (OnInitializePotentialDrag at once);
//   * move while held: once the pointer has moved dragThreshold pixels from the press (or at once
//     when the handler turned the threshold off) OnBeginDrag, then OnDrag on every frame it moves;
//     starting a drag on another object than the pressed one cancels the press (OnPointerUp, no
//     click);
//   * up: OnPointerUp to the pressed object; OnPointerClick when the pointer is released over the
//     object that took the press; OnDrop to the object under the pointer when dragging; then
//     OnEndDrag;
//   * enter/exit as the first hit changes, to the objects between the old and new first hit and
//     their common ancestor.
//
// The hit list: interface elements first — canvases from the highest sorting order down, inside a
// canvas later-drawn first — keeping active, enabled Graphics with raycastTarget whose rectangle
// holds the point, inside every Mask above them, not refused by their own HitTestInside (the
// cut-out's holes), under CanvasGroups that all block raycasts. A cut-out overlay is a Graphic
// too: outside its holes it stops the pointer like any panel. Then world colliders at the
// pointer's world position through the main camera, in the physics world's order. The list holds
// everything under the point, covered or not (a panel does not hide the slots below it from the
// list); events go to the first entry. Points outside the reference canvas (the bars beside it)
// hit nothing.
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

class Runtime;
class Canvas;
class Graphic;
class Collider2D;
class RectTransform;

class EventSystem {
  public:
    explicit EventSystem(Runtime& rt);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 10;
    // While the pointer rests without a button, hit tests run only every this many frames.
    static constexpr int kRestingHitTestFrames = 10;
    // Switched off, the system sends nothing (the hit tests still work).
    bool sendEvents = true;
    // World colliders on these layers take part in the hit list.
    std::uint32_t worldLayerMask = ~(1u << 2);

    // The whole hit list at a screen point (interface, then world). Clears `out` first.
    void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);
    // Interface hits of one canvas (and the canvases nested in it), topmost first. Appends.
    void RaycastCanvas(Canvas& canvas, Vec2 screenPoint, std::vector<RaycastResult>& out);
    // Whether the pointer, where it is now, is over an interface element.
    bool IsPointerOverGameObject();

    // The pointer's state as the handlers last saw it.
    const PointerEventData& pointer() const { return data_; }
    // Ends a press or drag as if the pointer had been released where it is (OnPointerUp,
    // OnEndDrag; no click). For a scene change or a panel that takes over mid-drag.
    void CancelPointer();

    // One frame of event processing; the input-phase hook calls it.
    void Process();

  private:
    void ProcessPress(GameObject* over);
    void ProcessMove(GameObject* over);
    void ProcessRelease(GameObject* over);
    void UpdateHover(GameObject* over);
    bool ShouldStartDrag() const;

    Runtime& rt_;
    PointerEventData data_;
    std::vector<RaycastResult> scratch_;
    std::vector<Canvas*> canvases_;
    std::vector<Collider2D*> colliders_;
    std::vector<RectTransform*> layoutScratch_;
    std::vector<GameObject*> hoverChain_;  // kept between hovers so a new hover allocates nothing
    // The runtime's layout version and the canvases as of the last layout pass.
    std::uint64_t laidOutVersion_ = 0;
    std::vector<Canvas*> laidOutCanvases_;
    struct Walk;
    void RaycastCanvas(Canvas& canvas, Vec2 screen, std::vector<RaycastResult>& out, bool laidOut);
    void RaycastNode(GameObject& node, GroupState groups, Walk& walk);
    void LayoutAll();

    std::vector<Ref<GameObject>> hovered_;  // objects that got OnPointerEnter and no exit yet
    bool hasLast_ = false;
    Vec2 lastPosition_{};
    // Frames since the last hit test while the pointer rested (see Process).
    int restingFrames_ = 0;
    EventToken hook_{};
    EventToken layoutHook_{};
};

}  // namespace Engine
