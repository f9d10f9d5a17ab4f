#include "engine/ui/ui_find.h"

#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {
GameObject* Search(GameObject& node, std::string_view name) {
    if (!node.activeInHierarchy() || node.pendingDestroy()) return nullptr;
    if (node.name() == name && node.GetComponent<RectTransform>()) return &node;
    for (GameObject* child : node.children())
        if (GameObject* f = Search(*child, name)) return f;
    return nullptr;
}
}  // namespace

GameObject* FindUiElement(Runtime& rt, std::string_view name) {
    std::vector<Canvas*> canvases;
    SortedCanvases(rt, canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* f = Search((*it)->gameObject(), name)) return f;
    return nullptr;
}

std::optional<Vec2> UiElementScreenCenter(GameObject& element) {
    auto* r = element.GetComponent<RectTransform>();
    if (!r) return std::nullopt;
    return r->ScreenCenter();
}

}  // namespace Engine
