// Interface rectangles: where an element sits inside its parent's rectangle.
//
// Coordinates. Two spaces matter and they are easy to mix up:
//   * Canvas space (layout maths, Transform positions of interface objects): reference-canvas
//     pixels with the origin at the BOTTOM LEFT and y pointing UP, the way anchors read (anchor
//     (0, 0) is the bottom-left corner of the parent, (1, 1) the top right). A root Canvas covers
//     the whole reference canvas (the runtime's canvas(), sized by the game) and sits at its
//     centre, so an element's Transform world position is its pivot in canvas space and
//     Transform::TransformPoint maps its local rectangle to canvas space.
//   * Screen space (the pointer, the renderer, hit tests, scripts): reference-canvas pixels with
//     the origin at the TOP LEFT and y pointing DOWN, as Engine::Input reports them.
//     screen = (canvas.x, height - canvas.y); ReferenceCanvas::ScreenToCanvas / CanvasToScreen
//     convert.
//
// Layout (per axis, in the parent's local space whose origin is the parent's pivot):
//   anchor corners   = parentRect.min + anchorMin/Max × parentRect.size
//   size             = (anchorMax - anchorMin) × parentRect.size + sizeDelta
//   localPosition    = lerp(anchor corners, pivot) + anchoredPosition      (the pivot's place)
//   local rectangle  = (-pivot × size, size)                                (around the pivot)
// The object's Transform scale and z rotation then apply about the pivot; children lay out in the
// unscaled rectangle and inherit the scale and rotation through the Transform chain.
//
// anchoredPosition is the stored truth. Code that moves the Transform directly (localPosition or
// position, as panel slides and "move to the slot's position" do) is honoured: the next sync sees
// a localPosition it did not write and derives anchoredPosition from it.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace Engine {

class RectTransform : public Component {
  public:
    // ---- layout inputs ----
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition();  // syncs first: a direct Transform move is picked up
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    // Keeps the pivot's place: the element does not jump when only the pivot changes.
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredPositionX(float x);
    void SetAnchoredPositionY(float y);
    // Both anchors at `anchor`, pivot `pivot`, the given size and offset: the common fixed-size
    // element in one call.
    void Place(Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 anchoredPos = {});
    // Anchors at the parent's corners, sizeDelta 0, offset 0: fills the parent.
    void Stretch();

    // ---- computed (each syncs this element and its ancestors first) ----
    // The rectangle in the element's own local space (before its scale and rotation): x, y the
    // bottom-left corner relative to the pivot.
    Rect rect();
    Vec2 size() { return {rect().w, rect().h}; }
    // Corners in canvas space, counter-clockwise from bottom left; scale and rotation applied.
    std::array<Vec2, 4> CanvasCorners();
    // Axis-aligned bounds in screen space (top-left origin) of the four corners.
    Rect ScreenRect();
    Vec2 ScreenCenter();
    // Whether a screen point lies inside the (possibly rotated or scaled) rectangle.
    bool ContainsScreenPoint(Vec2 screen);
    // A screen point in this element's local space (origin at the pivot, y up); false when the
    // transform cannot be inverted (a zero scale).
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local);
    // ContainsScreenPoint without bringing the layout up to date first: for a caller that knows
    // no input of the layout pass changed since the pass ran (the frame's hit test).
    bool ContainsScreenPointAsLaidOut(Vec2 screen) const;

    // Brings localPosition up to date with the parent's current rectangle (and the ancestors
    // first). Called by the accessors above, by the event system and by the frame's layout pass.
    void Sync();
    // Sync for the frame's layout pass, which goes down the tree: the parent's rectangle was
    // brought up to date a moment ago and is taken as it is instead of being synced again.
    void SyncBelowSyncedParent();

    void Awake() override;

  private:
    RectTransform* ParentRect() const;
    Rect ParentLocalRect();  // the parent's rect, or the canvas for a root without a parent rect
    Vec2 AnchorReference(const Rect& parent) const;
    void WriteLocalPosition(const Rect& parent);
    void SyncAgainst(const Rect& parent);
    bool ScreenPointToLocalAsLaidOut(Vec2 screen, Vec2& local) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_{};
    Rect cachedRect_{-50, -50, 100, 100};  // own local rect as of the last sync
    Vec2 written_{};                       // the localPosition.xy this component last wrote
    bool hasWritten_ = false;
};

// The RectTransform of an object, added when missing (interface objects always have one).
RectTransform& RectOf(GameObject& object);

}  // namespace Engine
