/*
 * Keeps one list of enabled canvases per runtime, from which SortedCanvases picks those that order
 * themselves, and folds CanvasGroup values up the ancestor chain for EffectiveColor. A canvas
 * takes its creation number in Awake, joins the list in OnEnable and leaves it in OnDisable. The
 * list holds raw pointers, so a canvas must leave it before it is destroyed.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {
struct CanvasList {
    std::vector<Canvas*> enabled;
    std::uint64_t created = 0;
};
}  // namespace

bool Canvas::isRootCanvas() const {
    if (overrideSorting) return true;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Awake() {
    auto& list = runtime().Get<CanvasList>();
    // Pre-increment numbers the first canvas 1, so 0 means Awake has not run.
    creationIndex_ = ++list.created;
    gameObject().SetLayer(kUiLayer);
    RectTransform& r = RectOf(gameObject());
    if (!gameObject().parent()) r.Stretch();
    runtime().Get<EventSystem>();
}

void Canvas::OnEnable() {
    runtime().Get<CanvasList>().enabled.push_back(this);
    runtime().MarkLayoutChanged();
}

void Canvas::OnDisable() {
    std::erase(runtime().Get<CanvasList>().enabled, this);
}

void SortedCanvases(Runtime& rt, std::vector<Canvas*>& out) {
    out.clear();
    auto* list = rt.TryGet<CanvasList>();
    if (!list) return;
    for (Canvas* c : list->enabled)
        if (c->gameObject().activeInHierarchy() && !c->gameObject().pendingDestroy() &&
            c->isRootCanvas())
            out.push_back(c);
    // std::sort is not stable, so the unique creation index settles ties: orders 1, 0, 0 with
    // indices 1, 3, 2 come out as indices 2, 3, 1.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex() < b->creationIndex();
    });
}

GroupState CombinedGroupState(const GameObject& object) {
    GroupState s;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (!o->groupsChildren()) continue;
        bool stop = false;
        for (auto& c : o->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the component loop so that every enabled group on this object counts:
        // alphas 0.5 and 0.5 give 0.25 even if the first ignores its parents.
        if (stop) break;
    }
    return s;
}

Color EffectiveColor(const Graphic& g) {
    float groupAlpha = CombinedGroupState(g.gameObject()).alpha;
    const Color& c = g.color;
    const Color& t = g.widgetTint;
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * g.rendererAlpha * groupAlpha};
}

}  // namespace Engine
