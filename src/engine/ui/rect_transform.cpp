/*
 * Keeps an element's Transform position and its cached local rectangle in step with the layout
 * inputs. A sync starts at the topmost rectangle and works down: each parent refreshes its
 * cachedRect_, then the child computes its size and position from it in WriteLocalPosition.
 * written_ remembers the last position stored, which is how SyncAgainst tells a direct Transform
 * move from its own output. The screen and hit-test methods read cachedRect_, so they either sync
 * first or rely on the caller having done so.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/runtime.h"

namespace Engine {

namespace {
Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

RectTransform& RectOf(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    // Whatever the Transform holds now counts as written by us: anchoredPosition is the truth
    // from here on unless someone moves the Transform.
    Vec3 p = transform().localPosition();
    written_ = {p.x, p.y};
    hasWritten_ = true;
    runtime().MarkLayoutChanged();
}

// Looks at the immediate parent alone: a parent object without a RectTransform ends the chain, and
// the element then lays out against the canvas bounds.
RectTransform* RectTransform::ParentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentLocalRect() {
    RectTransform* p = ParentRect();
    if (!p) return runtime().canvas().Bounds();  // a root lays out against the whole page
    // Recurses through the ancestors, so the cost of one sync grows with the depth of the element.
    p->Sync();
    return p->cachedRect_;
}

// The point between the anchor corners that anchoredPosition is measured from. With anchors 0 and
// 1, pivot 0.25 and a parent spanning -100 to 100, the corners are -100 and 100 and the reference
// is -50.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    Vec2 pmin{parent.x, parent.y};
    Vec2 psize{parent.w, parent.h};
    Vec2 cornerMin = pmin + Vec2{anchorMin_.x * psize.x, anchorMin_.y * psize.y};
    Vec2 cornerMax = pmin + Vec2{anchorMax_.x * psize.x, anchorMax_.y * psize.y};
    return Lerp2(cornerMin, cornerMax, pivot_);
}

void RectTransform::WriteLocalPosition(const Rect& parent) {
    // A parent 200 wide with anchors 0 and 1 and sizeDelta -20 gives a width of 180; with pivot
    // 0.5 the cached rectangle then starts at -90.
    Vec2 size{(anchorMax_.x - anchorMin_.x) * parent.w + sizeDelta_.x,
              (anchorMax_.y - anchorMin_.y) * parent.h + sizeDelta_.y};
    cachedRect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    Vec2 local = AnchorReference(parent) + anchoredPosition_;
    Vec3 now = transform().localPosition();
    // Layout owns x and y but leaves z alone, and an unchanged position is not written again.
    if (now.x != local.x || now.y != local.y)
        transform().SetLocalPosition({local.x, local.y, now.z});
    written_ = local;
    hasWritten_ = true;
}

void RectTransform::Sync() {
    SyncAgainst(ParentLocalRect());
}

// The parent must have been synced already in this pass; otherwise its cachedRect_ is stale and
// this element is placed against the old rectangle.
void RectTransform::SyncBelowSyncedParent() {
    const RectTransform* p = ParentRect();
    SyncAgainst(p ? p->cachedRect_ : runtime().canvas().Bounds());
}

void RectTransform::SyncAgainst(const Rect& parent) {
    Vec3 now = transform().localPosition();
    // Exact comparison is intended: written_ holds the very values handed to the Transform, so a
    // difference means other code moved it. The new offset is derived with the anchors and pivot
    // still in force, which is why the setters sync before changing them.
    if (hasWritten_ && (now.x != written_.x || now.y != written_.y)) {
        // Moved through the Transform: keep the element where it was put.
        anchoredPosition_ = Vec2{now.x, now.y} - AnchorReference(parent);
    }
    WriteLocalPosition(parent);
}

Vec2 RectTransform::anchoredPosition() {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    runtime().MarkLayoutChanged();
    // The first sync absorbs a pending Transform move under the old anchor. The second finds
    // nothing moved and recomputes size and position from the new anchor, leaving
    // anchoredPosition_ unchanged.
    Sync();
    anchorMin_ = v;
    Sync();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    runtime().MarkLayoutChanged();
    Sync();
    anchorMax_ = v;
    Sync();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    runtime().MarkLayoutChanged();
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Sync();
}

void RectTransform::SetPivot(Vec2 v) {
    runtime().MarkLayoutChanged();
    Sync();
    // Moving the pivot inside an unchanged rectangle moves the pivot's place by the same fraction
    // of the size; shift the anchored position so the rectangle itself stays put.
    Vec2 size{cachedRect_.w, cachedRect_.h};
    // Example: a 100 wide element with its reference at 200, offset 0 and pivot 0.5 has its left
    // edge at 150. Setting the pivot to 0 puts the pivot's place at 150, so the offset becomes
    // -50.
    Rect parent = ParentLocalRect();
    Vec2 oldRef = AnchorReference(parent);
    Vec2 oldPivotPlace = oldRef + anchoredPosition_;
    Vec2 rectMin = oldPivotPlace - Vec2{pivot_.x * size.x, pivot_.y * size.y};
    pivot_ = v;
    Vec2 newPivotPlace = rectMin + Vec2{pivot_.x * size.x, pivot_.y * size.y};
    // The reference is computed again because with separated anchors it depends on the pivot just
    // assigned.
    anchoredPosition_ = newPivotPlace - AnchorReference(parent);
    WriteLocalPosition(parent);
}

void RectTransform::SetSizeDelta(Vec2 v) {
    runtime().MarkLayoutChanged();
    Sync();
    sizeDelta_ = v;
    WriteLocalPosition(ParentLocalRect());
}

// There is no sync of this element first: both axes are replaced, so a pending direct Transform
// move is deliberately overwritten instead of being turned into an offset.
void RectTransform::SetAnchoredPosition(Vec2 v) {
    runtime().MarkLayoutChanged();
    anchoredPosition_ = v;
    WriteLocalPosition(ParentLocalRect());
}
void RectTransform::SetAnchoredPositionX(float x) {
    // Syncing first lets the axis that is kept include a direct Transform move.
    Sync();
    SetAnchoredPosition({x, anchoredPosition_.y});
}
void RectTransform::SetAnchoredPositionY(float y) {
    Sync();
    SetAnchoredPosition({anchoredPosition_.x, y});
}

// Assigns the fields directly because nothing of the old layout survives; the final call marks the
// layout changed and writes the position once.
void RectTransform::Place(Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 anchoredPos) {
    anchorMin_ = anchor;
    anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = size;
    SetAnchoredPosition(anchoredPos);
}

// The pivot is kept. Whatever its value, the rectangle covers the parent, since position and
// rectangle origin shift by the same fraction of the size.
void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    SetAnchoredPosition({0, 0});
}

Rect RectTransform::rect() {
    Sync();
    return cachedRect_;
}

std::array<Vec2, 4> RectTransform::CanvasCorners() {
    Rect r = rect();
    const Transform& t = transform();
    auto at = [&](float x, float y) {
        Vec3 p = t.TransformPoint({x, y, 0});
        return Vec2{p.x, p.y};
    };
    return {at(r.x, r.y), at(r.x + r.w, r.y), at(r.x + r.w, r.y + r.h), at(r.x, r.y + r.h)};
}

Rect RectTransform::ScreenRect() {
    auto corners = CanvasCorners();
    const ReferenceCanvas& page = runtime().canvas();
    // Bounds are taken after conversion because the y flip exchanges top and bottom, and rotation
    // can make any corner the extreme one.
    Vec2 lo = page.CanvasToScreen(corners[0]), hi = lo;
    for (Vec2 c : corners) {
        Vec2 s = page.CanvasToScreen(c);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenCenter() {
    Rect r = rect();
    Vec3 c = transform().TransformPoint({r.x + r.w / 2, r.y + r.h / 2, 0});
    return runtime().canvas().CanvasToScreen({c.x, c.y});
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) {
    Sync();
    return ScreenPointToLocalAsLaidOut(screen, local);
}

bool RectTransform::ScreenPointToLocalAsLaidOut(Vec2 screen, Vec2& local) const {
    Vec3 s = transform().lossyScale();
    // A scale this close to zero has no usable inverse; local is left untouched, so callers must
    // check the result before reading it.
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return false;
    Vec2 c = runtime().canvas().ScreenToCanvas(screen);
    Vec3 l = transform().InverseTransformPoint({c.x, c.y, 0});
    local = {l.x, l.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) {
    Sync();
    return ContainsScreenPointAsLaidOut(screen);
}

bool RectTransform::ContainsScreenPointAsLaidOut(Vec2 screen) const {
    Vec2 local;
    if (!ScreenPointToLocalAsLaidOut(screen, local)) return false;
    return cachedRect_.Contains(local);
}

}  // namespace Engine
