/*
 * Checks where rectangles end up on the page, given their anchors, pivot, size and offset, and
 * that they follow later changes. Positions are set with y counting up from the parent's bottom,
 * while screen rectangles have their origin at the top left, so expected values often contain a
 * flip against the page height. One group of tests reads rectangles through accessors, another
 * reads the Transform after a frame to see what the layout pass itself wrote. The last tests build
 * a runtime of their own, to vary the page size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/render/camera.h"
#include "ui_fixture.h"

namespace {

using Engine::Rect;
using Engine::RectOf;
using Engine::Vec2;

// Takes the expected rectangle first. The four numbers are compared one by one, so a failure tells
// which is off, and the tolerance absorbs float rounding.
void ExpectRect(Rect want, Rect got) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.w, want.w, 1e-3f);
    EXPECT_NEAR(got.h, want.h, 1e-3f);
}

// One row of the layout table: the values given to the element and the screen rectangle they must
// produce.
struct LayoutCase {
    const char* what;
    bool nested;  // inside a 400 × 300 panel at screen (100, 200), else on the canvas
    // All of these count y upwards, so a negative anchoredPosition.y moves the element down the
    // screen.
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect screen;  // expected, top-left origin
};

using RectLayout = UiTest::UiTest;

class LayoutTest : public UiTest::UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// Size is the anchor span times the parent's size plus sizeDelta, and the pivot lies at
// anchoredPosition from the anchor. For the top left case, the anchor is canvas (0, 1920), the
// offset (20, -40) puts the top-left pivot at (20, 1880), and 1920 - 1880 gives screen y 40.
TEST_P(LayoutTest, ScreenRectFollowsAnchorsPivotAndOffset) {
    const LayoutCase& c = GetParam();
    Engine::GameObject* parent = c.nested ? &Box("Panel", {100, 200, 400, 300}) : canvasObject;
    auto& go = rt.CreateObject("Child", parent);
    auto& r = go.AddComponent<Engine::RectTransform>();
    r.SetAnchors(c.anchorMin, c.anchorMax);
    r.SetPivot(c.pivot);
    r.SetSizeDelta(c.sizeDelta);
    r.SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(c.screen, r.ScreenRect());
}

// The strip is 1 × 1080 - 100 = 980 wide, and 540 - 490 = 50 is its left edge; it reaches from 30
// to 180 above the bottom, so its screen y is 1920 - 180 = 1740. The nested half-width case spans
// 0.25 to 0.75 of 400, so it is 200 wide and starts at 100 + 100 = 200. Tests are named by index
// because the labels hold spaces and commas, which test names may not.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutTest,
                         ::testing::Values(LayoutCase{"centred",
                                                      false,
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {200, 100},
                                                      {0, 0},
                                                      {440, 910, 200, 100}},
                                           LayoutCase{"top left corner, y up offsets",
                                                      false,
                                                      {0, 1},
                                                      {0, 1},
                                                      {0, 1},
                                                      {300, 80},
                                                      {20, -40},
                                                      {20, 40, 300, 80}},
                                           LayoutCase{"bottom strip stretched across",
                                                      false,
                                                      {0, 0},
                                                      {1, 0},
                                                      {.5f, 0},
                                                      {-100, 150},
                                                      {0, 30},
                                                      {50, 1740, 980, 150}},
                                           LayoutCase{"full stretch with margins",
                                                      false,
                                                      {0, 0},
                                                      {1, 1},
                                                      {.5f, .5f},
                                                      {-40, -60},
                                                      {10, 0},
                                                      {30, 30, 1040, 1860}},
                                           LayoutCase{"nested, bottom right corner",
                                                      true,
                                                      {1, 0},
                                                      {1, 0},
                                                      {1, 0},
                                                      {50, 20},
                                                      {-10, 10},
                                                      {440, 470, 50, 20}},
                                           LayoutCase{"nested, middle half width",
                                                      true,
                                                      {.25f, .5f},
                                                      {.75f, .5f},
                                                      {.5f, .5f},
                                                      {0, 40},
                                                      {0, 0},
                                                      {200, 330, 200, 40}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(RectLayout, ChildrenFollowAParentThatChangesSize) {
    auto& panel = Box("Panel", {0, 0, 400, 300});
    auto& child = rt.CreateObject("Fill", &panel);
    auto& r = child.AddComponent<Engine::RectTransform>();
    r.Stretch();
    // On stretched anchors sizeDelta is added to the parent's size: 400 - 20 = 380 wide, which
    // leaves a margin of 10 on each side.
    r.SetSizeDelta({-20, -20});
    ExpectRect({10, 10, 380, 280}, r.ScreenRect());
    RectOf(panel).SetSizeDelta({600, 300});  // grows to the right (pivot at its left)
    ExpectRect({10, 10, 580, 280}, r.ScreenRect());
}

TEST_F(RectLayout, MovingTheTransformDirectlyBecomesTheAnchoredPosition) {
    auto& panel = Box("Panel", {0, 0, 400, 300});
    auto& child = rt.CreateObject("Child", &panel);
    auto& r = child.AddComponent<Engine::RectTransform>();
    r.Place({1, 1}, {.5f, .5f}, {40, 40});
    // Panel pivot (0, 0): its top-right corner is local (400, 300).
    child.transform().SetLocalPosition({350, 260, 0});
    // The offset is the new local place minus the anchor: 350 - 400 = -50 and 260 - 300 = -40.
    EXPECT_EQ(Vec2(-50, -40), r.anchoredPosition());
    // And it keeps that offset from its anchor when the parent grows.
    RectOf(panel).SetSizeDelta({500, 300});
    EXPECT_EQ(Vec2(-50, -40), r.anchoredPosition());
    // The corner is now at x 500, so the centre pivot lies at x 450 and 40 below the top; half of
    // the 40 px size off each gives (430, 20).
    ExpectRect({430, 20, 40, 40}, r.ScreenRect());
}

// The frame's layout pass is skipped while nothing it reads has changed, so each of these must
// bring it back or the element stays where the old layout put it. Places are read from the
// Transform, which nothing but the pass brings up to date (the accessors would sync on their own).
TEST_F(RectLayout, TheFramesLayoutPassSeesEveryChangeOfItsInputs) {
    using Engine::GameObject;
    // The elements a case may change. These are references, so a Scene must not outlive the
    // objects, which are destroyed at the end of each round.
    struct Scene {
        GameObject& panel;  // 400 x 300, pivot at its bottom left
        GameObject& wide;   // 600 x 500
        GameObject& child;  // in the panel's top-right corner: local (400, 300)
    };
    auto resize = [](GameObject& o, Vec2 size) { RectOf(o).SetSizeDelta(size); };
    struct Case {
        const char* label;
        std::function<GameObject&(Scene&)> change;  // returns the element to look at
        Vec2 expected;
    };
    // The child is anchored and pivoted at its parent's top-right corner, so its expected local
    // place is simply the parent's size: (200, 100) after a resize to 200 × 100.
    const Case cases[] = {
        {"its parent resized",
         [&](Scene& s) -> GameObject& {
             resize(s.panel, {200, 100});
             return s.child;
         },
         {200, 100}},
        {"moved to another parent, keeping its local place",
         [&](Scene& s) -> GameObject& {
             // With false the child keeps its local values instead of its place on the page, so
             // its corner anchor now resolves to (600, 500).
             s.child.SetParent(&s.wide, false);
             return s.child;
         },
         {600, 500}},
        {"activated after its parent was resized without it",
         [&](Scene& s) -> GameObject& {
             s.child.SetActive(false);
             // This frame and the one after the resize let layout run while the child is inactive.
             // Nothing else changes afterwards, so activating it must be enough to bring the pass
             // back.
             Frames(1);
             resize(s.panel, {200, 100});
             Frames(1);
             s.child.SetActive(true);
             return s.child;
         },
         {200, 100}},
        // A direct move is measured from the anchor of the rectangle it was made in.
        {"moved through its Transform, then its parent resized",
         [&](Scene& s) -> GameObject& {
             // (390, 290) is 10 short of the old corner (400, 300) both ways. That offset must
             // survive the resize: 200 - 10 = 190 and 100 - 10 = 90.
             s.child.transform().SetLocalPosition({390, 290, 0});
             Frames(1);
             resize(s.panel, {200, 100});
             return s.child;
         },
         {190, 90}},
        {"a new element, centred by default",
         [&](Scene& s) -> GameObject& {
             // Nothing is placed here, so the defaults apply: the middle of the 400 × 300 panel is
             // local (200, 150).
             auto& fresh = rt.CreateObject("Fresh", &s.panel);
             fresh.AddComponent<Engine::RectTransform>();
             return fresh;
         },
         {200, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scene s{Box("Panel", {100, 200, 400, 300}, nullptr, false),
                Box("Wide", {0, 0, 600, 500}, nullptr, false), rt.CreateObject("Child")};
        s.child.SetParent(&s.panel, false);
        s.child.AddComponent<Engine::RectTransform>().Place({1, 1}, {1, 1}, {50, 50});
        // Lets the layout settle, so that no work is pending and the change alone has to cause the
        // next pass.
        Frames(2);
        GameObject& look = c.change(s);
        Frames(1);
        const Engine::Vec3 at = look.transform().localPosition();
        EXPECT_EQ(Vec2(at.x, at.y), c.expected);
        // The child hangs under one of these two in each case, so it is not destroyed by itself.
        // The frame that follows carries the destroys out before the next round builds its own
        // panels.
        rt.Destroy(s.panel);
        rt.Destroy(s.wide);
        Frames(1);
    }
}

TEST_F(RectLayout, ChangingThePivotKeepsTheRectangleInPlace) {
    auto& go = Box("Box", {100, 100, 200, 50});
    auto& r = RectOf(go);
    // The anchored position has to shift along with the pivot. Going from the bottom-left to the
    // top-right corner without that would move the box 200 to the left and 50 down.
    r.SetPivot({1, 1});
    ExpectRect({100, 100, 200, 50}, r.ScreenRect());
}

TEST_F(RectLayout, ScaleAndRotationApplyAboutThePivot) {
    auto& go = rt.CreateObject("Box", canvasObject);
    auto& r = go.AddComponent<Engine::RectTransform>();
    r.Place({0, 0}, {0, 0}, {100, 50}, {200, 200});  // bottom-left corner at canvas (200, 200)
    go.transform().SetLocalScale({2, 2, 1});
    // Doubling about the bottom-left corner keeps that corner at canvas (200, 200); the top rises
    // to 200 + 100 = 300, which is screen y 1920 - 300.
    ExpectRect({200, 1920 - 300, 200, 100}, r.ScreenRect());
    go.transform().SetLocalScale({1, 1, 1});
    go.transform().SetLocalEulerAngles({0, 0, 90});  // now reaches 50 px to the left, 100 up
    const Engine::ReferenceCanvas& page = rt.canvas();
    // Turned a quarter about (200, 200), the box covers canvas x 150 to 200 and y 200 to 300. The
    // first point lies only in the turned box, the second only in the unturned one, so a test that
    // ignored rotation would fail both.
    EXPECT_TRUE(r.ContainsScreenPoint(page.CanvasToScreen({175, 290})));
    EXPECT_FALSE(r.ContainsScreenPoint(page.CanvasToScreen({250, 220})));
    go.transform().SetLocalScale({0, 0, 1});  // popping in from nothing: no hits yet
    EXPECT_FALSE(r.ContainsScreenPoint(page.CanvasToScreen({200, 200})));
}

// The page is whatever the runtime was given: a root element covers it, screen y counts down from
// its top, the pointer misses beyond it and the camera's height fills it.
TEST(ReferencePage, LayoutPointerAndCameraFollowThePageTheRuntimeWasGiven) {
    Engine::RuntimeOptions o;
    o.quietLog = true;
    // Differs from the 1080 × 1920 of the other tests in both sides, so a size that does not come
    // from the options would show up.
    o.referenceCanvas = {800, 600};
    Engine::Runtime rt(o);
    auto& root = rt.CreateObject("Canvas");
    root.AddComponent<Engine::Canvas>();
    auto& box = rt.CreateObject("Box", &root);
    box.SetLayer(Engine::kUiLayer);
    auto& image = box.AddComponent<Engine::Image>();
    auto& r = Engine::RectOf(box);
    // The box stands 20 above the bottom and is 50 high, so its top is at canvas y 70 and screen y
    // 600 - 70 = 530. The point (50, 560) below falls inside it.
    r.Place({0, 0}, {0, 0}, {100, 50}, {10, 20});
    ExpectRect({0, 0, 800, 600}, RectOf(root).ScreenRect());
    ExpectRect({10, 600 - 70, 100, 50}, r.ScreenRect());

    std::vector<Engine::RaycastResult> hits;
    rt.Get<Engine::EventSystem>().RaycastAll({50, 560}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.Get(), &box);
    r.Place({0, 0}, {0, 0}, {2000, 2000}, {0, 0});  // reaches past the page's right edge
    // The point is inside the enlarged box but beyond the 800 px page, so only the page's edge can
    // make it miss.
    rt.Get<Engine::EventSystem>().RaycastAll({900, 300}, hits);
    EXPECT_TRUE(hits.empty());
    (void)image;

    auto& cam = rt.CreateObject("Camera").AddComponent<Engine::Camera>();
    cam.orthographicSize = 5;
    // An orthographic size of 5 is half the visible height: 600 px over 10 units is 60 px per
    // unit. World x 1 then lands at 400 + 60 = 460, and world y 5 on the top edge.
    EXPECT_FLOAT_EQ(cam.PixelsPerUnit(), 60);
    Vec2 top = cam.WorldToScreenPoint({1, 5, 0});
    EXPECT_FLOAT_EQ(top.x, 460);
    EXPECT_FLOAT_EQ(top.y, 0);
}

TEST(ReferencePage, ARuntimeWithoutAPageRefusesToStart) {
    // Both sides must be positive; the rows try two zeros, one zero and one negative side, and the
    // constructor must throw for each.
    for (Vec2 page : {Vec2{0, 0}, Vec2{1080, 0}, Vec2{-1080, 1920}}) {
        Engine::RuntimeOptions o;
        o.quietLog = true;
        o.referenceCanvas = page;
        EXPECT_THROW(Engine::Runtime rt(o), std::invalid_argument) << page.x << " x " << page.y;
    }
}

}  // namespace
