/*
 * Looks up an element by name and gives the centre of its rectangle. FindUiElement goes through
 * the canvases from the top down, gathers each one's matches in drawing order and takes the last
 * that Pressable accepts, falling back to the first match found.
 */
#include "engine/ui/ui_find.h"

#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {

// Matches below `node` in drawing order (parent before children, earlier siblings first).
void Collect(GameObject& node, std::string_view name, std::vector<GameObject*>& out) {
    // An inactive or dying node hides its whole subtree.
    if (!node.activeInHierarchy() || node.pendingDestroy()) return;
    if (node.name() == name && node.GetComponent<RectTransform>()) out.push_back(&node);
    for (GameObject* child : node.children())
        Collect(*child, name, out);
}

// Expects a RectTransform, which Collect has checked. Sizes are compared by magnitude, so a
// rectangle with a negative width still counts.
bool Pressable(GameObject& element) {
    const GroupState groups = CombinedGroupState(element);
    if (groups.alpha <= 0 || !groups.interactable || !groups.blocksRaycasts) return false;
    const Rect r = element.GetComponent<RectTransform>()->ScreenRect();
    return std::abs(r.w) > 0 && std::abs(r.h) > 0;
}

}  // namespace

GameObject* FindUiElement(Runtime& rt, std::string_view name) {
    std::vector<Canvas*> canvases;
    SortedCanvases(rt, canvases);
    GameObject* firstHidden = nullptr;
    std::vector<GameObject*> matches;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        matches.clear();
        Collect((*it)->gameObject(), name, matches);
        for (auto m = matches.rbegin(); m != matches.rend(); ++m)
            if (Pressable(**m)) return *m;
        // Set once, so lower canvases cannot replace the match from a higher one.
        if (!firstHidden && !matches.empty()) firstHidden = matches.front();
    }
    return firstHidden;
}

std::optional<Vec2> UiElementScreenCenter(GameObject& element) {
    auto* r = element.GetComponent<RectTransform>();
    if (!r) return std::nullopt;
    return r->ScreenCenter();
}

}  // namespace Engine
