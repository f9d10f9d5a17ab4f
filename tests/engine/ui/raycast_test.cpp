/*
 * Checks what lies under a point of the page, in which order it is reported, and what hides or
 * uncovers it. Expected hits are written as lists of names with the topmost first: interface
 * elements by canvas order and place in the hierarchy, then world colliders seen through the
 * camera. Several tests run a table of small scenes, each built, changed and probed in turn, then
 * put away so that the next round does not see its elements. The last tests look an element up by
 * name, where what can be pressed decides between elements of the same name.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/camera.h"
#include "engine/ui/mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_find.h"
#include "ui_fixture.h"

namespace {

using Engine::Vec2;
using Names = std::vector<std::string>;

using HitTest = UiTest::UiTest;

// All four boxes contain (100, 100), so only their order can change the lists. A child lies over
// its parent, a later sibling over an earlier one, and the canvas order outweighs both.
TEST_F(HitTest, TopmostFirstAcrossSiblingsChildrenAndCanvases) {
    auto& back = Box("Back", {0, 0, 500, 500});
    Box("Child", {50, 50, 100, 100}, &back);
    Box("Front", {80, 80, 300, 300});
    auto& overlayObject = rt.CreateObject("Overlay");
    auto& overlay = overlayObject.AddComponent<Engine::Canvas>();
    overlay.sortingOrder = 10;
    Box("Popup", {90, 90, 20, 20}, &overlayObject);

    EXPECT_EQ((Names{"Popup", "Front", "Child", "Back"}), HitNames({100, 100}));
    // A canvas below by order is below, whatever the creation order.
    overlay.sortingOrder = -1;
    EXPECT_EQ((Names{"Front", "Child", "Back", "Popup"}), HitNames({100, 100}));
    // Later siblings are on top; moving one changes the order.
    RectOf(back).transform().SetAsLastSibling();
    // Moving Back to the end takes its whole subtree along, so Child now comes before Front too,
    // while the other canvas stays where its order puts it.
    EXPECT_EQ((Names{"Child", "Back", "Front", "Popup"}), HitNames({100, 100}));
    // Off the reference canvas (the bars beside it) nothing is hit.
    EXPECT_TRUE(HitNames({-5, 100}).empty());
}

TEST_F(HitTest, InterfaceObjectsAreOnTheUiLayer) {
    auto& layers = rt.Get<Engine::PhysicsLayers>();
    EXPECT_EQ(Engine::kUiLayer, layers.NameToLayer("UI"));
    EXPECT_EQ(Engine::kUiLayer, canvasObject->layer());
}

// One row of switches and whether the button is then hit. The label is printed on failure, since
// these tests are numbered and not named after it.
struct BlockCase {
    const char* what;
    bool targetOn, groupBlocks, parentGroupBlocks, ignoreParent, hidden;
    bool hit;
};

class BlockTest : public UiTest::UiTest, public ::testing::WithParamInterface<BlockCase> {};

// A hit needs an active button that is a raycast target, a blocking group of its own, and a parent
// group that either blocks or is ignored. The panel and the group carry no hit of their own, so an
// empty list means that the button was passed over.
TEST_P(BlockTest, WhatTakesThePointer) {
    const BlockCase& c = GetParam();
    auto& panel = Box("Panel", {0, 0, 400, 400}, nullptr, false);
    panel.AddComponent<Engine::CanvasGroup>().blocksRaycasts = c.parentGroupBlocks;
    auto& group = Box("Group", {0, 0, 400, 400}, &panel, false);
    auto& g = group.AddComponent<Engine::CanvasGroup>();
    g.blocksRaycasts = c.groupBlocks;
    // Cuts the parent group out of the decision: in that row the panel lets the pointer through
    // and the button is hit nonetheless.
    g.ignoreParentGroups = c.ignoreParent;
    auto& button = Box("Button", {10, 10, 100, 100}, &group);
    button.GetComponent<Engine::Image>()->raycastTarget = c.targetOn;
    if (c.hidden) group.SetActive(false);
    EXPECT_EQ(c.hit, !HitNames({50, 50}).empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Switches, BlockTest,
    ::testing::Values(BlockCase{"plain", true, true, true, false, false, true},
                      BlockCase{"not a raycast target", false, true, true, false, false, false},
                      BlockCase{"own group lets through", true, false, true, false, false, false},
                      BlockCase{"parent group lets through", true, true, false, false, false,
                                false},
                      BlockCase{"group ignoring its parent", true, true, false, true, false, true},
                      BlockCase{"inactive", true, true, true, false, true, false}));

TEST_F(HitTest, MaskClipsHitsOfItsChildren) {
    auto& view = Box("View", {100, 100, 200, 200});
    view.AddComponent<Engine::Mask>();
    // The item covers x 250 to 450 and the view ends at 300. At x 280 both are hit; at x 350 only
    // the item is there, and the mask takes it away until it is switched off.
    Box("Item", {250, 150, 200, 50}, &view);  // pokes out to the right of the view
    EXPECT_EQ((Names{"Item", "View"}), HitNames({280, 170}));
    EXPECT_TRUE(HitNames({350, 170}).empty());
    view.GetComponent<Engine::Mask>()->SetEnabled(false);
    EXPECT_EQ((Names{"Item"}), HitNames({350, 170}));
}

// The overlay covers the whole page and takes the pointer except inside its holes. One hole frames
// the buy button and the other has no size, so the sell button starts out blocked.
TEST_F(HitTest, CutOutLetsThePointerThroughOnlyInItsHoles) {
    int buys = 0, sells = 0;
    Box("BuyBtn", {400, 1600, 280, 120}).AddComponent<Engine::Button>().onClick.Add([&] {
        ++buys;
    });
    Box("SellBtn", {100, 1600, 200, 120}).AddComponent<Engine::Button>().onClick.Add([&] {
        ++sells;
    });
    auto& holder = Box("MaskHolder", {0, 0, 1080, 1920}, nullptr, false);
    auto& cut = holder.AddComponent<Engine::CutoutMask>();
    // Reaches 10 px beyond the buy button on each side, so the whole button is open.
    auto& hole = Box("Hole0", {390, 1590, 300, 140}, &holder, false);
    // Lies exactly on the sell button's top-left corner with no extent; the probe at (100, 1600)
    // checks that even this one point stays dark.
    auto& closed = Box("Hole1", {100, 1600, 0, 0}, &holder, false);
    cut.AddHole(RectOf(hole));
    cut.AddHole(RectOf(closed));
    auto tap = [&](Vec2 p) {
        Down(p);
        Up(p);
    };

    // Like every hit list, it holds everything under the point; the overlay comes first where
    // it is dark and is missing where there is a hole.
    EXPECT_EQ((Names{"BuyBtn"}), HitNames({500, 1650}));
    EXPECT_EQ((Names{"MaskHolder", "SellBtn"}), HitNames({150, 1650}));
    EXPECT_EQ((Names{"MaskHolder", "SellBtn"}), HitNames({100, 1600}));  // a hole of size 0 is shut
    tap({500, 1650});
    // The sell button is under this point and appears in the hit list, but the overlay is above it
    // and takes the tap.
    tap({150, 1650});
    EXPECT_EQ(1, buys);
    EXPECT_EQ(0, sells);

    // The tutorial's "twice the canvas" hole opens everything.
    RectOf(closed).SetPivot({.5f, .5f});
    // Centred on (100, 1600), the hole now reaches from -980 to 1180 across and from -320 to 3520
    // down, more than the whole 1080 × 1920 page.
    RectOf(closed).SetSizeDelta({2160, 3840});
    EXPECT_EQ((Names{"SellBtn"}), HitNames({150, 1650}));
    holder.SetActive(false);
    // With the holder inactive the overlay no longer takes part, so the tap that was swallowed
    // before now sells.
    tap({150, 1650});
    EXPECT_EQ(1, sells);
}

// Both colliders sit at the world origin, so only the layer keeps the hidden one out of the list.
// The interface hit comes first, and isInterface tells the two kinds apart.
TEST_F(HitTest, WorldCollidersFollowInterfaceHits) {
    auto& camObject = rt.CreateObject("Main Camera");
    camObject.AddComponent<Engine::Camera>();
    auto& cell = rt.CreateObject("Cell");
    cell.AddComponent<Engine::BoxCollider2D>(Vec2{1, 1});
    auto& hidden = rt.CreateObject("Hidden");
    hidden.AddComponent<Engine::BoxCollider2D>(Vec2{1, 1});
    hidden.SetLayer(2);  // "Ignore Raycast"
    Box("Hud", {500, 900, 100, 100});

    Vec2 centre{540, 960};  // world origin through the camera
    EXPECT_EQ((Names{"Hud", "Cell"}), HitNames(centre));
    std::vector<Engine::RaycastResult> hits;
    events().RaycastAll(centre, hits);
    ASSERT_EQ(2u, hits.size());
    EXPECT_TRUE(hits[0].isInterface());
    EXPECT_EQ(Engine::kUiLayer, hits[0].gameObject->layer());
    EXPECT_FALSE(hits[1].isInterface());
    EXPECT_EQ(0, hits[1].gameObject->layer());
}

// The hit test finds an element's graphic and mask without searching its components; what it finds
// must be what a search would: the first component of that kind, whatever came before it, and
// already while the component's own Awake runs.
class SeesItselfOnAwake : public Engine::Graphic {
  public:
    bool sawItself = false;
    // Looks itself up by the base type, so it records whether the element already knew its graphic
    // while Awake was running.
    void Awake() override { sawItself = gameObject().GetComponent<Engine::Graphic>() == this; }
};

TEST_F(HitTest, FindsTheFirstGraphicAndMaskOfAnElement) {
    using Make = Engine::Component* (*)(Engine::GameObject&);
    // Captures nothing, so it converts to the plain function pointer type Make; the same goes for
    // the makers below.
    const Make image = [](Engine::GameObject& o) -> Engine::Component* {
        return &o.AddComponent<Engine::Image>();
    };
    const Make text = [](Engine::GameObject& o) -> Engine::Component* {
        return &o.AddComponent<Engine::Text>();
    };
    const Make mask = [](Engine::GameObject& o) -> Engine::Component* {
        return &o.AddComponent<Engine::Mask>();
    };
    const Make cutout = [](Engine::GameObject& o) -> Engine::Component* {
        return &o.AddComponent<Engine::CutoutMask>();
    };
    const Make group = [](Engine::GameObject& o) -> Engine::Component* {
        return &o.AddComponent<Engine::CanvasGroup>();
    };
    const Make awake = [](Engine::GameObject& o) -> Engine::Component* {
        auto& c = o.AddComponent<SeesItselfOnAwake>();
        // Checked as soon as AddComponent returns, so Awake must have run inside that call.
        EXPECT_TRUE(c.sawItself);
        return &c;
    };
    struct Case {
        const char* what;
        std::vector<Make> parts;
        int graphic, mask;  // index among the parts, -1 for none
    };
    // The order of the parts is the order in which they are added. With text before image the text
    // must be found, and a cut-out placed before a mask must not be taken for one.
    const Case cases[] = {
        {"an image", {image}, 0, -1},
        {"two graphics: the first", {text, image}, 0, -1},
        {"a mask before its graphic", {group, mask, image}, 2, 1},
        {"a cut-out is a graphic, not a mask", {cutout, mask}, 0, 1},
        {"neither", {group}, -1, -1},
        {"asked from its own Awake", {awake}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& go = rt.CreateObject("Element", canvasObject);
        std::vector<Engine::Component*> made;
        for (Make m : c.parts)
            made.push_back(m(go));
        // Turns an index from the table into the component made for it, or null for -1, so the
        // lookup can be compared by identity and not just by type.
        auto at = [&](int i) { return i < 0 ? nullptr : made[static_cast<std::size_t>(i)]; };
        EXPECT_EQ(at(c.graphic), go.GetComponent<Engine::Graphic>());
        EXPECT_EQ(at(c.mask), go.GetComponent<Engine::Mask>());
    }
}

// Between frames the hit test reads the rectangles as the frame's layout pass left them; a change
// made since must still be seen at once, before any frame has run.
TEST_F(HitTest, SeesEveryLayoutChangeMadeSinceTheLastFrame) {
    using Engine::GameObject;
    struct Scene {
        GameObject& panel;   // screen x 100-500, y 100-400, pivot at its bottom left
        GameObject& small;   // screen x 100-300, y 100-400
        GameObject& button;  // in the panel's top-right corner: x 400-500, y 100-200
    };
    // A point and the names expected there, topmost first; an empty list means that nothing may be
    // hit.
    struct Probe {
        Vec2 at;
        Names hits;
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        std::vector<Probe> probes;
    };
    // The middle of the button's first place, x 400 to 500 and y 100 to 200. The rows that move or
    // shrink the button probe this point for being empty and a second one for the new place, so a
    // stale rectangle fails both.
    const Vec2 corner{450, 150};
    const Case cases[] = {
        {"moved by its anchored position",
         [](Scene& s) {
             // 200 px to the left, the button covers x 200 to 300.
             RectOf(s.button).SetAnchoredPosition({-200, 0});
         },
         {{corner, {}}, {{250, 150}, {"Button"}}}},
        {"resized",
         [](Scene& s) {
             // The pivot is the top-right corner, so the button shrinks towards it and covers x
             // 480 to 500 and y 100 to 120.
             RectOf(s.button).SetSizeDelta({20, 20});
         },
         {{corner, {}}, {{490, 110}, {"Button"}}}},
        {"anchored to another corner",
         [](Scene& s) {
             // The pivot stays the button's top-right corner but now sits on the panel's
             // bottom-left one, screen (100, 400). The button therefore hangs outside the panel,
             // at x 0 to 100 and y 400 to 500.
             RectOf(s.button).SetAnchors({0, 0}, {0, 0});
         },
         {{corner, {}}, {{50, 450}, {"Button"}}}},
        {"moved through its Transform",
         [](Scene& s) {
             s.button.transform().SetLocalPosition({0, 0, 0});
         },
         {{corner, {}}, {{50, 450}, {"Button"}}}},
        {"its parent resized",
         [](Scene& s) {
             // The panel's right edge moves from 500 to 300 and takes the button along, to x 200
             // to 300.
             RectOf(s.panel).SetSizeDelta({200, 300});
         },
         {{corner, {}}, {{250, 150}, {"Button"}}}},
        {"moved to a smaller parent",
         [](Scene& s) { s.button.SetParent(&s.small, false); },
         {{corner, {}}, {{250, 150}, {"Button"}}}},
        {"shown again after its parent was resized without it",
         [this](Scene& s) {
             s.button.SetActive(false);
             Frames(1);
             RectOf(s.panel).SetSizeDelta({200, 300});
             // The resize goes through a frame while the button is inactive; showing it again is
             // the last step, and no frame runs between that and the probes.
             Frames(1);
             s.button.SetActive(true);
         },
         {{corner, {}}, {{250, 150}, {"Button"}}}},
        {"a new element over it",
         [this](Scene&) {
             // Covers x 430 to 470 and y 130 to 170, around the probed point. As the later sibling
             // it is on top, and the button must still be listed below it.
             Box("Cover", {430, 130, 40, 40});
         },
         {{corner, {"Cover", "Button"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s{Box("Panel", {100, 100, 400, 300}, nullptr, false),
                Box("Small", {100, 100, 200, 300}, nullptr, false), rt.CreateObject("Button")};
        s.button.SetParent(&s.panel, false);
        s.button.SetLayer(Engine::kUiLayer);
        s.button.AddComponent<Engine::RectTransform>().Place({1, 1}, {1, 1}, {100, 100});
        s.button.AddComponent<Engine::Image>();
        // Lets the layout pass store its rectangles; the check after it proves the starting place,
        // so a later miss is due to the change.
        Frames(2);
        ASSERT_EQ((Names{"Button"}), HitNames(corner));
        c.change(s);
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.hits, HitNames(p.at)) << p.at.x << ", " << p.at.y;
        // Goes through a copy of the list, because destroying objects may alter the canvas's own
        // list of children during the loop.
        for (GameObject* o : std::vector<GameObject*>(canvasObject->children()))
            rt.Destroy(*o);
        Frames(1);
    }
}

// Two panels with a button of the same name, the second opened over the first (a preview over the
// won-wave card): the name finds the button a player can press, the topmost one that takes taps.
TEST_F(HitTest, FindsTheTopmostPressableElementOfAName) {
    struct Case {
        const char* what;
        void (*change)(Engine::GameObject& front, Engine::GameObject& frontBtn);
        const char* expect;  // which button the name finds
    };
    const Case cases[] = {
        {"both shown: the front one", [](auto&, auto&) {}, "front"},
        {"front panel faded out",
         [](auto& f, auto&) { f.template AddComponent<Engine::CanvasGroup>().alpha = 0; }, "back"},
        {"front panel refuses taps",
         [](auto& f, auto&) {
             // AddComponent needs the template keyword because the parameter type is deduced.
             // Raycast blocking is left alone here, so the refusal to react is all that rules the
             // front button out.
             f.template AddComponent<Engine::CanvasGroup>().interactable = false;
         },
         "back"},
        {"front panel lets taps through",
         [](auto& f, auto&) {
             f.template AddComponent<Engine::CanvasGroup>().blocksRaycasts = false;
         },
         "back"},
        {"front button not popped in (scale 0)",
         [](auto&, auto& b) {
             // Scaled to nothing, the button has no area left to press, though it and its panel
             // are active.
             b.transform().SetLocalScale({0, 0, 1});
         },
         "back"},
        {"front panel closed", [](auto& f, auto&) { f.SetActive(false); }, "back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a screen of its own, put away afterwards.
        auto& screen = Box("Screen", {0, 0, 400, 400}, nullptr, false);
        auto& back = Box("Card", {0, 0, 400, 400}, &screen);
        // Puts the back button one level deeper than the front one, so depth in the hierarchy
        // alone would pick the wrong button when both are shown.
        auto& inner = Box("Inner", {0, 0, 200, 200}, &back);
        auto& backBtn = Box("ClaimBtn", {20, 20, 40, 40}, &inner);
        auto& front = Box("Preview", {0, 0, 400, 400}, &screen);
        auto& frontBtn = Box("ClaimBtn", {300, 300, 60, 40}, &front);
        c.change(front, frontBtn);
        Engine::GameObject* found = Engine::FindUiElement(rt, "ClaimBtn");
        // The label is made a string first, as comparing two character pointers would compare
        // addresses and not text.
        EXPECT_EQ(std::string(c.expect) == "front" ? &frontBtn : &backBtn, found);
        // The buttons have the same name in each round, so an earlier screen left active could
        // supply the one that is found.
        screen.SetActive(false);
    }
}

TEST_F(HitTest, FindsAHiddenElementWhenNoneCanBePressedAndNothingForAnUnknownName) {
    auto& panel = Box("Panel", {0, 0, 400, 400});
    panel.AddComponent<Engine::CanvasGroup>().alpha = 0;
    auto& first = Box("ClaimBtn", {20, 20, 40, 40}, &panel);
    Box("ClaimBtn", {300, 300, 60, 40}, &panel);
    // The faded panel makes both buttons unpressable, so the search falls back to the first of
    // that name instead of giving up.
    EXPECT_EQ(&first, Engine::FindUiElement(rt, "ClaimBtn"));
    auto centre = Engine::UiElementScreenCenter(first);
    // The centre may be absent, so this stops the test before it is dereferenced. For a 40 px box
    // at 20 the centre is 20 + 20 = 40 both ways.
    ASSERT_TRUE(centre);
    EXPECT_EQ(Vec2(40, 40), *centre);
    EXPECT_EQ(nullptr, Engine::FindUiElement(rt, "NoSuchBtn"));
}

}  // namespace
