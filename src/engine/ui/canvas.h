// The root of an interface tree and the group opacity control.
//
// A Canvas on an object without a parent covers the whole reference canvas (the runtime's
// canvas()): its RectTransform is stretched over it, so it sits at the page's centre in canvas
// space at scale 1. Canvases
// draw and take the pointer in sortingOrder (higher on top); equal orders go by creation, later on
// top. A Canvas below another interface element is part of its parent's tree, drawn in its place,
// unless overrideSorting gives it an order of its own.
//
// Inside one canvas, draw order is the depth-first order of the tree: a parent before its
// children, earlier siblings before later ones, so later siblings are on top.
//
// Interface objects are on the layer named "UI" (5); Canvas puts its object there, and so do the
// element constructors of the scene builders.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Engine {

constexpr int kUiLayer = 5;

class Canvas : public Component {
  public:
    static constexpr bool kIsCanvas = true;
    int sortingOrder = 0;
    bool overrideSorting = false;  // only for a canvas nested in another interface tree

    // Whether this canvas orders itself (a root, or nested with overrideSorting).
    bool isRootCanvas() const;
    // Creation order among canvases, the tie-break of equal sorting orders.
    std::uint64_t creationIndex() const { return creationIndex_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::uint64_t creationIndex_ = 0;
};

// Every enabled canvas that orders itself, bottom first (the order they draw in).
void SortedCanvases(Runtime& rt, std::vector<Canvas*>& out);

// Opacity and input switches for an element and everything below it. Values combine down the
// tree: alpha multiplies, interactable and blocksRaycasts are and-ed, until a group with
// ignoreParentGroups starts afresh.
class CanvasGroup : public Component {
  public:
    static constexpr bool kGroupsChildren = true;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined group values that apply to an object (its own groups and its ancestors').
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState CombinedGroupState(const GameObject& object);

}  // namespace Engine
