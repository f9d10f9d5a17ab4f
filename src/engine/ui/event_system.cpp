#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {

// The group state below `node`, given the state above it.
GroupState Descend(const GameObject& node, GroupState above) {
    if (!node.groupsChildren()) return above;
    GroupState s = above;
    bool reset = false;
    GroupState own;
    for (auto& c : node.components()) {
        auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || !g->enabled()) continue;
        own.alpha *= g->alpha;
        own.interactable = own.interactable && g->interactable;
        own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts;
        reset = reset || g->ignoreParentGroups;
    }
    if (reset) return own;
    s.alpha *= own.alpha;
    s.interactable = s.interactable && own.interactable;
    s.blocksRaycasts = s.blocksRaycasts && own.blocksRaycasts;
    return s;
}

Mask* EnabledMask(const GameObject& o) {
    auto* m = o.GetComponent<Mask>();
    return m && m->enabled() ? m : nullptr;
}

}  // namespace

EventSystem::EventSystem(Runtime& rt) : rt_(rt) {
    hook_ = rt_.AddPhaseHook(FramePhase::Input, [this] { Process(); });
    layoutHook_ = rt_.AddPhaseHook(FramePhase::AfterFrame, [this] { LayoutAll(); });
}

EventSystem::~EventSystem() {
    rt_.RemovePhaseHook(FramePhase::Input, hook_);
    rt_.RemovePhaseHook(FramePhase::AfterFrame, layoutHook_);
}

// ---- hit tests -------------------------------------------------------------------------------

// One hit test's walk over a canvas tree.
struct EventSystem::Walk {
    Vec2 screen;
    Canvas& canvas;
    std::vector<RaycastResult>& out;
    // No input of the layout pass changed since it last ran: every rectangle is as it left
    // them, and bringing each one up to date again would change nothing.
    bool laidOut = false;
    int depth = 0;

    bool Contains(RectTransform& rect) const {
        return laidOut ? rect.ContainsScreenPointAsLaidOut(screen)
                       : rect.ContainsScreenPoint(screen);
    }
};

void EventSystem::RaycastNode(GameObject& node, GroupState groups, Walk& walk) {
    if (!node.activeInHierarchy() || node.pendingDestroy()) return;
    auto* rect = node.GetComponent<RectTransform>();
    if (!rect) return;  // not part of the interface tree
    groups = Descend(node, groups);
    const int myDepth = walk.depth++;
    // Asked at most once: the answer cannot change within the walk.
    int inside = -1;
    auto contains = [&] {
        if (inside < 0) inside = walk.Contains(*rect) ? 1 : 0;
        return inside == 1;
    };
    if (Mask* mask = EnabledMask(node); mask && !contains()) return;

    auto* g = node.GetComponent<Graphic>();
    if (g && g->enabled() && g->raycastTarget && groups.blocksRaycasts && contains() &&
        g->HitTestInside(walk.screen)) {
        RaycastResult r;
        r.gameObject = node.SelfRef();
        r.sortingOrder = walk.canvas.sortingOrder;
        r.depth = myDepth;
        r.screenPosition = walk.screen;
        r.worldPosition = node.runtime().canvas().ScreenToCanvas(walk.screen);
        walk.out.push_back(std::move(r));
    }
    for (GameObject* child : node.children()) {
        // A nested canvas with an order of its own is hit-tested in its own turn.
        if (child->hadCanvas())
            if (auto* c = child->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting)
                continue;
        RaycastNode(*child, groups, walk);
    }
}

void EventSystem::RaycastCanvas(Canvas& canvas, Vec2 screen, std::vector<RaycastResult>& out) {
    RaycastCanvas(canvas, screen, out, false);
}

void EventSystem::RaycastCanvas(Canvas& canvas, Vec2 screen, std::vector<RaycastResult>& out,
                                bool laidOut) {
    GameObject& root = canvas.gameObject();
    if (!rt_.canvas().Contains(screen) || !canvas.isActiveAndEnabled()) return;
    Walk walk{screen, canvas, out, laidOut};
    GroupState above;
    for (GameObject* p = root.parent(); p; p = p->parent()) {
        // Masks above a nested canvas still clip it.
        if (EnabledMask(*p))
            if (auto* r = p->GetComponent<RectTransform>(); r && !walk.Contains(*r)) return;
    }
    if (root.parent()) above = CombinedGroupState(*root.parent());
    const std::size_t first = out.size();
    RaycastNode(root, above, walk);
    // Later drawn is on top: the topmost first.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    if (!rt_.canvas().Contains(screen)) return;
    SortedCanvases(rt_, canvases_);
    const bool laidOut = rt_.layoutVersion() == laidOutVersion_ && canvases_ == laidOutCanvases_;
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
        RaycastCanvas(**it, screen, out, laidOut);

    Camera* cam = MainCamera(rt_);
    auto* physics = rt_.TryGet<PhysicsWorld>();
    if (!cam || !physics) return;
    Vec3 world = cam->ScreenToWorldPoint(screen);
    physics->OverlapPointAll({world.x, world.y}, worldLayerMask, colliders_);
    for (Collider2D* c : colliders_) {
        RaycastResult r;
        r.gameObject = c->gameObject().SelfRef();
        r.collider = c;
        r.screenPosition = screen;
        r.worldPosition = world;
        out.push_back(std::move(r));
    }
}

bool EventSystem::IsPointerOverGameObject() {
    RaycastAll(rt_.Get<Input>().mousePosition(), scratch_);
    return !scratch_.empty() && scratch_.front().isInterface();
}

// ---- event routing ---------------------------------------------------------------------------

bool EventSystem::ShouldStartDrag() const {
    if (!data_.useDragThreshold) return true;
    return (data_.pressPosition - data_.position).SqrLength() >= dragThreshold * dragThreshold;
}

void EventSystem::ProcessPress(GameObject* over) {
    PointerEventData& e = data_;
    e.eligibleForClick = true;
    e.delta = {};
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    e.rawPointerPress = over ? over->SelfRef() : Ref<GameObject>();

    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    GameObject* click = GetEventHandler<IPointerClickHandler>(over);
    if (!pressed) pressed = click;

    const double now = rt_.time().unscaledTime();
    if (pressed && e.pointerPress.Get() == pressed && now - e.clickTime < 0.3)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;

    e.pointerPress = pressed ? pressed->SelfRef() : Ref<GameObject>();
    e.pointerClick = click ? click->SelfRef() : Ref<GameObject>();
    GameObject* drag = GetEventHandler<IDragHandler>(over);
    e.pointerDrag = drag ? drag->SelfRef() : Ref<GameObject>();
    if (drag)
        ExecuteOn<IInitializePotentialDragHandler>(
            *drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::ProcessMove(GameObject* /*over*/) {
    PointerEventData& e = data_;
    GameObject* drag = e.pointerDrag.Get();
    if (!drag || e.delta.SqrLength() <= 0) return;
    if (!e.dragging && ShouldStartDrag()) {
        ExecuteOn<IBeginDragHandler>(*drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    if (!e.dragging) return;
    // A drag taken by another object than the press ends the press: no click will follow.
    if (GameObject* pressed = e.pointerPress.Get(); e.pointerPress.Raw() && pressed != drag) {
        if (pressed)
            ExecuteOn<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress.Reset();
        e.rawPointerPress.Reset();
    }
    if ((drag = e.pointerDrag.Get()))
        ExecuteOn<IDragHandler>(*drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::ProcessRelease(GameObject* over) {
    PointerEventData& e = data_;
    if (GameObject* pressed = e.pointerPress.Get())
        ExecuteOn<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickHere = GetEventHandler<IPointerClickHandler>(over);
    GameObject* click = e.pointerClick.Get();
    if (click && click == clickHere && e.eligibleForClick) {
        ExecuteOn<IPointerClickHandler>(*click,
                                        [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    } else if (e.pointerDrag && e.dragging) {
        ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(e); });
    }
    e.eligibleForClick = false;
    e.pointerPress.Reset();
    e.pointerClick.Reset();
    e.rawPointerPress.Reset();
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        ExecuteOn<IEndDragHandler>(*drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.pointerDrag.Reset();
}

void EventSystem::UpdateHover(GameObject* over) {
    PointerEventData& e = data_;
    auto exitAll = [&] {
        // Exits go out innermost first, the reverse of the enters.
        for (auto it = hovered_.rbegin(); it != hovered_.rend(); ++it)
            if (GameObject* o = it->Get())
                ExecuteOn<IPointerExitHandler>(*o,
                                               [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        hovered_.clear();
    };
    GameObject* old = e.pointerEnter.Get();
    if (old == over && (old || hovered_.empty())) return;
    if (!over || !old) {
        exitAll();
        if (!over) {
            e.pointerEnter.Reset();
            return;
        }
    }
    // The deepest object that both the old and the new target sit under keeps its hover.
    GameObject* common = nullptr;
    if (old)
        for (GameObject* a = old; a && !common; a = a->parent())
            for (GameObject* b = over; b; b = b->parent())
                if (a == b) {
                    common = a;
                    break;
                }
    if (old) {
        for (GameObject* t = old; t && t != common; t = t->parent()) {
            ExecuteOn<IPointerExitHandler>(*t, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
            std::erase_if(hovered_, [t](const Ref<GameObject>& r) { return r.Get() == t; });
        }
    }
    e.pointerEnter = over->SelfRef();
    // Borrowed rather than shared: a handler below may move the pointer's hover again.
    std::vector<GameObject*> chain = std::move(hoverChain_);
    chain.clear();
    for (GameObject* t = over; t && t != common; t = t->parent())
        chain.push_back(t);
    // Outermost first, so a panel hears the pointer arrive before the button inside it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        ExecuteOn<IPointerEnterHandler>(**it,
                                        [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
        hovered_.push_back((*it)->SelfRef());
    }
    hoverChain_ = std::move(chain);
}

void EventSystem::CancelPointer() {
    PointerEventData& e = data_;
    if (GameObject* pressed = e.pointerPress.Get())
        ExecuteOn<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        ExecuteOn<IEndDragHandler>(*drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.eligibleForClick = false;
    e.dragging = false;
    e.pointerPress.Reset();
    e.pointerClick.Reset();
    e.rawPointerPress.Reset();
    e.pointerDrag.Reset();
}

void EventSystem::Process() {
    Input& in = rt_.Get<Input>();
    PointerEventData& e = data_;
    Vec2 pos = in.mousePosition();
    const bool moved = !hasLast_ || !(pos == lastPosition_);
    e.delta = hasLast_ ? pos - lastPosition_ : Vec2{};
    e.position = pos;
    lastPosition_ = pos;
    hasLast_ = true;
    // A hit test walks every interface element and queries the physics world. A resting pointer
    // with no button action only needs it now and then, for the hover of what moves under it;
    // a press, a release, a drag or any movement always gets a fresh one.
    const bool acting = in.GetMouseButtonDown() || in.GetMouseButtonUp() || in.GetMouseButton();
    if (moved || acting || ++restingFrames_ >= kRestingHitTestFrames) {
        restingFrames_ = 0;
        RaycastAll(pos, e.hits);
        e.pointerCurrentRaycast = e.hits.empty() ? RaycastResult{} : e.hits.front();
    }
    if (!sendEvents) return;
    GameObject* over = e.pointerCurrentRaycast.gameObject.Get();

    // Enter before down, as a finger arrives on what it touches.
    UpdateHover(over);
    if (in.GetMouseButtonDown()) ProcessPress(over);
    if (in.GetMouseButtonUp()) ProcessRelease(over);
    if (in.GetMouseButton()) ProcessMove(over);
}

void EventSystem::LayoutAll() {
    SortedCanvases(rt_, canvases_);
    // With the same inputs the pass writes what every element already holds.
    if (rt_.layoutVersion() == laidOutVersion_ && canvases_ == laidOutCanvases_) return;
    std::vector<RectTransform*>& rects = layoutScratch_;
    for (Canvas* c : canvases_) {
        rects.clear();
        c->gameObject().GetComponentsInChildren<RectTransform>(rects);
        // Parents come before their children: only the first needs its ancestors synced, the
        // rest find their parent's rectangle fresh.
        for (std::size_t i = 0; i < rects.size(); ++i)
            if (i == 0)
                rects[i]->Sync();
            else
                rects[i]->SyncBelowSyncedParent();
    }
    // Read after the pass: what it wrote itself is laid out.
    laidOutVersion_ = rt_.layoutVersion();
    laidOutCanvases_ = canvases_;
}

}  // namespace Engine
