/*
 * Feeds presses, moves, drags and hovers at page coordinates to the event system and checks which
 * objects hear of them and in what order. One group of tests attaches a component that writes its
 * events into a shared log and compares the whole list, so a missing, extra or misplaced event
 * fails. Another drives real controls, a button, slider, toggle and scrolling list, and looks at
 * their values and notifications. The pointer keeps its place between steps, so what an earlier
 * step left it over decides which enter and exit events come next.
 */
#include <gtest/gtest.h>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using Engine::PointerEventData;
using Engine::RectOf;
using Engine::Vec2;
using Names = std::vector<std::string>;

// Writes the pointer events it gets into the test's log as "Object:Event"; a run of drags is one
// entry.
class Recorder : public Engine::Component,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerClickHandler,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler,
                 public Engine::IPointerEnterHandler,
                 public Engine::IPointerExitHandler {
  public:
    // Keeps a reference to the log and not a copy, so the log must outlive the component; several
    // recorders can share one and so show their relative order.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void OnPointerDown(PointerEventData& e) override {
        Note("Down");
        // The element actually hit may be a child of the one receiving the event; an empty name
        // stands for no such element.
        rawPress = e.rawPointerPress ? e.rawPointerPress->name() : "";
    }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    std::string rawPress;

  private:
    void Note(const std::string& what) {
        std::string entry = name() + ":" + what;
        // Only a drag that directly repeats this object's last entry is dropped, so the number of
        // drag frames does not matter to a test. Other events are kept even when they repeat.
        if (what == "Drag" && !log_.empty() && log_.back() == entry) return;
        log_.push_back(entry);
    }
    std::vector<std::string>& log_;
};

using PointerTest = UiTest::UiTest;

TEST_F(PointerTest, ButtonClicksOnlyWhenReleasedOverItself) {
    auto& a = Box("BuyBtn", {0, 0, 100, 100});
    auto& button = a.AddComponent<Engine::Button>();
    Box("Other", {200, 0, 100, 100});
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });

    Down({50, 50});
    Up({52, 50});
    EXPECT_EQ(1, clicks);

    Down({50, 50});
    Move({250, 50});
    Up({250, 50});
    EXPECT_EQ(1, clicks) << "released over another element";

    // The opposite direction: a release over the button counts for nothing unless the press also
    // began there.
    Down({250, 50});
    Move({50, 50});
    Up({50, 50});
    EXPECT_EQ(1, clicks) << "pressed elsewhere, released over the button";

    Down({50, 50});
    // x 150 lies in the gap between the two boxes, so the pointer is over neither. Leaving does
    // not cancel the press; where it is released decides.
    Move({150, 50});  // wanders off, comes back
    Up({50, 50});
    EXPECT_EQ(2, clicks);

    button.interactable = false;
    Down({50, 50});
    Up({50, 50});
    EXPECT_EQ(2, clicks);
    // Switched back on so that the CanvasGroup alone is what refuses the next tap.
    button.interactable = true;
    a.AddComponent<Engine::CanvasGroup>().interactable = false;
    Down({50, 50});
    Up({50, 50});
    EXPECT_EQ(2, clicks);
}

TEST_F(PointerTest, DragBeginsAfterTheThresholdAndEndsAfterTheRelease) {
    Box("Turret", {0, 0, 100, 100}).AddComponent<Recorder>(log);
    Down({50, 50});
    Move({54, 50});  // under the threshold: still a tap
    Up({54, 50});
    EXPECT_EQ((Names{"Turret:Enter", "Turret:Down", "Turret:Up", "Turret:Click"}), log);

    log.clear();
    // No Enter this time, as the first part left the pointer over the turret. The release is far
    // away from it, so Up and EndDrag still reach the turret but Click does not.
    Drag({50, 50}, {400, 300});
    EXPECT_EQ((Names{"Turret:Down", "Turret:Exit", "Turret:BeginDrag", "Turret:Drag", "Turret:Up",
                     "Turret:EndDrag"}),
              log);
}

TEST_F(PointerTest, EventsBubbleToTheNearestAncestorThatTakesThem) {
    auto& slot = Box("Slot", {0, 0, 200, 200});
    auto& recorder = slot.AddComponent<Recorder>(log);
    Box("Icon", {50, 50, 50, 50}, &slot);  // an image without handlers
    Down({60, 60});
    Up({60, 60});
    EXPECT_EQ((Names{"Slot:Enter", "Slot:Down", "Slot:Up", "Slot:Click"}), log);
    // The slot handles the event, yet the event data still names the icon, the element that was
    // really under the pointer.
    EXPECT_EQ("Icon", recorder.rawPress);
    EXPECT_EQ("Icon", events().pointer().pointerCurrentRaycast.gameObject->name());
}

TEST_F(PointerTest, HoverSendsExitsAndEntersUpToTheCommonParent) {
    auto& panel = Box("Panel", {0, 0, 600, 600});
    panel.AddComponent<Recorder>(log);
    Box("A", {0, 0, 100, 100}, &panel).AddComponent<Recorder>(log);
    Box("B", {200, 0, 100, 100}, &panel).AddComponent<Recorder>(log);
    Hover({50, 50});
    EXPECT_EQ((Names{"Panel:Enter", "A:Enter"}), log);
    log.clear();
    Hover({250, 50});
    // The panel is a parent of both boxes and is never left, so it hears nothing. Exits run from
    // the child outwards, as the next step shows, and enters from the parent inwards.
    EXPECT_EQ((Names{"A:Exit", "B:Enter"}), log);
    log.clear();
    Hover({900, 900});
    EXPECT_EQ((Names{"B:Exit", "Panel:Exit"}), log);
}

// A resting pointer is hit-tested only now and then; what appears under it must still take the
// press at once, and its hover must still arrive without the pointer moving.
TEST_F(PointerTest, RestingPointerStillPressesAndHoversWhatAppearsUnderIt) {
    Hover({50, 50});
    Frames(30);  // resting over nothing
    auto& late = Box("Late", {0, 0, 100, 100});
    late.AddComponent<Recorder>(log);
    int clicks = 0;
    late.AddComponent<Engine::Button>().onClick.Add([&] { ++clicks; });
    // No frame has run since the button was made, so the press must do its own hit test instead of
    // using the result from the resting pointer.
    Down({50, 50});
    Up({50, 50});
    EXPECT_EQ(1, clicks);

    log.clear();
    Hover({300, 300});
    Frames(3);
    auto& other = Box("Other", {250, 250, 100, 100});
    other.AddComponent<Recorder>(log);
    // One frame more than the interval between resting hit tests, so at least one falls after the
    // new box appeared.
    Frames(Engine::EventSystem::kRestingHitTestFrames + 1);
    EXPECT_EQ((Names{"Late:Exit", "Other:Enter"}), log);
}

TEST_F(PointerTest, SliderValueFollowsPressAndDrag) {
    auto& track = Box("Slider", {100, 500, 400, 40});
    auto& slider = track.AddComponent<Engine::Slider>();
    auto& fillArea = Box("FillArea", {100, 500, 400, 40}, &track, false);
    auto& fill = Box("Fill", {100, 500, 400, 40}, &fillArea);
    auto& handleArea = Box("HandleArea", {100, 500, 400, 40}, &track, false);
    auto& handle = Box("Handle", {100, 500, 20, 40}, &handleArea);
    RectOf(handle).SetAnchoredPosition({0, 0});
    RectOf(handle).SetPivot({.5f, .5f});
    slider.fillRect = &RectOf(fill);
    slider.handleRect = &RectOf(handle);
    RectOf(fill).SetSizeDelta({0, 0});
    RectOf(handle).SetSizeDelta({20, 0});
    RectOf(handle).SetAnchoredPosition({0, 0});
    slider.SetMaxValue(10);
    std::vector<float> changes;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });

    Down({200, 520});  // a quarter along the track: jumps there
    EXPECT_FLOAT_EQ(2.5f, slider.value());
    Move({400, 520});
    Move({520, 520});  // past the end: clamped
    Up({520, 520});
    EXPECT_FLOAT_EQ(10, slider.value());
    EXPECT_EQ((std::vector<float>{2.5f, 7.5f, 10}), changes);
    // The fill reaches the value, the handle sits on it.
    slider.SetValue(5);
    // A value of 5 is half of the 400 px track: 100 + 200 = 300.
    EXPECT_NEAR(300, RectOf(fill).ScreenRect().x + RectOf(fill).ScreenRect().w, 1e-3f);
    EXPECT_NEAR(300, RectOf(handle).ScreenCenter().x, 1e-3f);

    // Taken by the handle, the value does not jump to the pointer, it moves with it.
    changes.clear();
    // The handle's centre is at 300, so it is taken 5 px off centre, and that distance is kept.
    // Moving 40 px adds 1 and gives 6; jumping to the pointer at 345 would give 6.125.
    Down({305, 520});
    EXPECT_TRUE(changes.empty());
    Move({345, 520});
    Up({345, 520});
    EXPECT_FLOAT_EQ(6, slider.value());

    slider.SetWholeNumbers(true);
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(3, slider.value());
    changes.clear();
    // The value is 3 at this point, so the new bound pulls it down to 2 and listeners are told,
    // though nobody set the value.
    slider.SetMaxValue(2);  // the value follows a bound that moved under it
    EXPECT_EQ((std::vector<float>{2}), changes);
}

TEST_F(PointerTest, ToggleFlipsOnClickAndShowsItsMark) {
    auto& go = Box("SoundToggle", {0, 0, 120, 60});
    auto& toggle = go.AddComponent<Engine::Toggle>();
    auto& mark = Box("Checkmark", {10, 10, 40, 40}, &go);
    toggle.graphic = mark.GetComponent<Engine::Image>();
    std::vector<bool> changes;
    toggle.onValueChanged.Add([&](bool on) { changes.push_back(on); });

    // The toggle starts out on, so this first click turns it off and the second turns it on again.
    // The mark is shown and hidden through its renderer alpha.
    Down({30, 30});  // on the mark: bubbles to the toggle
    Up({30, 30});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(0, toggle.graphic->rendererAlpha);
    Down({100, 30});
    Up({100, 30});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(1, toggle.graphic->rendererAlpha);
    // Turns it off silently, which makes the next call a change to the same state; neither may add
    // to the list.
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetIsOn(false);  // no change, no event
    EXPECT_EQ((std::vector<bool>{false, true}), changes);
}

TEST_F(PointerTest, ScrollListDragEndsOnceAndDoesNotClickTheCardUnderIt) {
    auto& view = Box("LevelSelector", {0, 500, 1080, 600});
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    scroll.vertical = false;
    // Without inertia the content stops with the finger, so its offset can be compared with the
    // 200 px of the drag.
    scroll.inertia = false;
    auto& content = Box("Content", {0, 500, 3000, 600}, &view, false);
    scroll.content = &RectOf(content);
    auto& card = Box("Card", {100, 600, 300, 300}, &content);
    int clicks = 0;
    card.AddComponent<Engine::Button>().onClick.Add([&] { ++clicks; });
    auto& swipe = view.AddComponent<Recorder>(log);  // the swipe handler beside the list
    (void)swipe;
    int ends = 0;
    scroll.onEndDrag.Add([&](PointerEventData&) { ++ends; });

    // The card moves with the content to x -100 to 200, so it is still under the finger at x 50 on
    // release. It is the drag that keeps the click away, not a release elsewhere.
    Drag({250, 750}, {50, 750});
    EXPECT_EQ(1, ends);
    EXPECT_EQ(0, clicks);
    EXPECT_NEAR(-200, RectOf(content).anchoredPosition().x, 1e-3f);
    // The list and the recorder sit on the same object, and both must hear of the end of the drag.
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "LevelSelector:EndDrag"));

    // Pulled past the start, it springs back to the edge once released.
    Drag({100, 750}, {700, 750});
    float pulled = RectOf(content).anchoredPosition().x;
    EXPECT_GT(pulled, 0);
    // From -200 a drag of 600 px would reach 400 one to one, so less than that shows the
    // resistance past the edge.
    EXPECT_LT(pulled, 400);  // follows the finger less than one to one past the edge
    Frames(60);
    EXPECT_NEAR(0, RectOf(content).anchoredPosition().x, 1);
    EXPECT_EQ(2, ends);
}

}  // namespace
