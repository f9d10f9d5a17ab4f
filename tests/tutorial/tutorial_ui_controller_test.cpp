// The overlay's operations on a bare canvas: holes addressed past the end, the hand's two motions
// replacing each other on real time, and the overlay leaving with or without holes.
#include <gtest/gtest.h>

#include "core/scene_kit/scene_kit.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "support/runtime_fixture.h"
#include "tutorial/tutorial_ui_controller.h"

namespace TutorialTest {
namespace {

using Engine::Vec2;
using Engine::Vec3;

// Runs a controller built by hand, with no scene behind it: a canvas, a filled root, and under
// that the mask holder with two holes. The hand hangs on the root beside the holder, so switching
// the holder off leaves it alone. As a member of the derived class, the controller is destroyed
// before the runtime its references point into.
class OverlayTest : public TestSupport::RuntimeTest {
  protected:
    Ostmere::Tutorial_UiController ui;
    Engine::GameObject* holder = nullptr;

    void SetUp() override {
        auto& canvas = rt.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        auto& root = Ostmere::Kit::UiFill(rt, "Root", &canvas);
        ui.uiCanvas = Engine::RectOf(root).SelfRef<Engine::RectTransform>();
        holder = &Ostmere::Kit::UiFill(rt, "MaskHolder", &root);
        ui.maskHolder = Engine::RectOf(*holder).SelfRef<Engine::RectTransform>();
        for (const char* name : {"Hole0", "Hole1"})
            ui.unmaskRects.push_back(Engine::RectOf(Ostmere::Kit::UiNode(rt, name, holder, {}))
                                         .SelfRef<Engine::RectTransform>());
        auto& hand = Ostmere::Kit::UiNode(rt, "Hand", &root, {.size = {100, 100}});
        ui.handRect = Engine::RectOf(hand).SelfRef<Engine::RectTransform>();
        // Starts off, so an active holder later can only come from the call under test.
        holder->SetActive(false);
    }
    // The index is not checked here, so pass only 0 or 1; a negative one would turn into a huge
    // offset.
    Engine::RectTransform& Hole(int i) { return *ui.unmaskRects[static_cast<std::size_t>(i)]; }
    Engine::Transform& Hand() { return ui.handRect->transform(); }
    // A second of real time while the battle is frozen: the overlay moves all the same.
    void FrozenSecond() {
        // The scale stays at 0 after this returns. The wait still ends because it counts unscaled
        // time.
        rt.time().SetTimeScale(0);
        TestSupport::StepRealSeconds(rt, 1.0);
    }
};

TEST_F(OverlayTest, HoleIndexesPastTheEndAreIgnored) {
    // With two holes, 2 is the first index past the end, 7 lies well beyond it and -1 falls before
    // the start.
    for (int bad : {2, 7, -1}) {
        SCOPED_TRACE(bad);
        ui.ShowUnmask(bad, false);
        EXPECT_FALSE(holder->activeSelf()) << "the overlay stays off";
        ui.MaskFollow({300, 300, 0}, {250, 250}, 0.5f, bad, Engine::Ease::InOutSine);
        FrozenSecond();
        // Both holes are checked, so a bad index clamped to a real hole would show up too.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Hole(i).sizeDelta(), (Vec2{0, 0}));
    }
}

TEST_F(OverlayTest, AHoleOpensFromNothingOrClosesInFromBeyondTheScreen) {
    const Vec2 screen = ui.uiCanvas->size();
    ui.ShowUnmask(1, false);
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(Hole(1).sizeDelta(), (Vec2{2 * screen.x, 2 * screen.y}));
    // At 0.8 s the move ends within the frozen second, which is why the size and position can be
    // compared exactly.
    ui.MaskFollow({300, 400, 0}, {250, 120}, 0.8f, 1, Engine::Ease::InOutSine);
    FrozenSecond();
    EXPECT_EQ(Hole(1).sizeDelta(), (Vec2{250, 120}));
    EXPECT_EQ(Hole(1).transform().position(), (Vec3{300, 400, 0}));
    ui.ShowUnmask(1, true);
    EXPECT_EQ(Hole(1).sizeDelta(), (Vec2{0, 0})) << "reopened from nothing";
}

TEST_F(OverlayTest, TapAndSwipeReplaceEachOther) {
    ui.ShowHand(true);
    ui.HandClick({100, 100, 0});
    // Stops part way through the tap, while the hand is still shrunk.
    TestSupport::StepRealSeconds(rt, 0.4);
    ui.ShowHand(false);
    const float midTap = Hand().localScale().x;
    EXPECT_LT(midTap, 1.0f);
    FrozenSecond();
    EXPECT_EQ(Hand().localScale().x, midTap) << "hidden mid-tap, the hand keeps its scale";

    ui.ShowHand(true);
    ui.HandSwipe({0, 0, 0}, {600, 0, 0}, 1.0f);
    rt.time().SetTimeScale(0);
    TestSupport::StepRealSeconds(rt, 0.5);
    EXPECT_NEAR(Hand().position().x, 300, 15) << "half way on real time";
    EXPECT_EQ(Hand().localScale().x, midTap) << "a swipe leaves the scale alone";
    // 1.25 s in all, past the swipe's 1 s: had it run only once, the hand would rest at x = 600.
    TestSupport::StepRealSeconds(rt, 0.75);
    EXPECT_LT(Hand().position().x, 300) << "the swipe starts over";

    ui.HandClick({100, 100, 0});
    // Checked before any frame runs: the new tap itself resets the scale left over from the
    // interrupted one.
    EXPECT_EQ(Hand().localScale().x, 1.0f);
    TestSupport::StepRealSeconds(rt, 0.5);
    EXPECT_EQ(Hand().position(), (Vec3{100, 100, 0})) << "the tap stopped the swipe";
}

TEST_F(OverlayTest, TurningTheMaskOffClosesEveryHoleEvenWithNone) {
    ui.ShowUnmask(0, false);
    ui.TurnOffMask();
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_EQ(Hole(0).sizeDelta(), (Vec2{0, 0}));

    // With the list empty there is no hole to close, yet the holder must still go off.
    ui.unmaskRects.clear();
    holder->SetActive(true);
    ui.TurnOffMask();
    EXPECT_FALSE(holder->activeSelf());
}

}  // namespace
}  // namespace TutorialTest
