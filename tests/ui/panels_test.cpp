// Panels: the time scale each panel saves and gives back, the real-time fades, reopening, and the
// slide of UIAction.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "match_fixture.h"
#include "ui/ui_action.h"
#include "ui/ui_handler.h"

namespace MatchTest {
namespace {

class TestPanel : public Ostmere::UiHandler {
  public:
    int openings = 0;
    std::string openedFor = "unset";

  protected:
    Engine::Routine OnTurnOn(std::string value) override {
        ++openings;
        openedFor = value;
        co_return;
    }
};

class PanelTest : public MatchFixture {
  protected:
    TestPanel& Panel(const char* name) {
        auto& obj = rt->CreateObject(name);
        auto& p = obj.AddComponent<TestPanel>();
        p.fadeInDur = 0.3f;
        p.fadeOutDur = 0.3f;
        obj.SetActive(false);
        return p;
    }
    float Scale() const { return rt->time().timeScale(); }
};

// Whichever closes first, the battle stays paused while a panel is on screen and gets back the
// scale from before both once they are gone (given back under the second panel, the 1.5 let the
// battle run there, and the second's 0 then froze it for good).
TEST_F(PanelTest, TwoPanelsKeepTheBattlePausedUntilTheLastCloses) {
    struct Case {
        bool firstClosesFirst;
        float afterFirstClose, afterSecondClose;
    };
    // The first panel saw 1.5; the second saw 0.
    for (Case c : {Case{false, 0, 1.5f}, Case{true, 0, 1.5f}}) {
        rt->time().SetTimeScale(1.5f);
        TestPanel& a = Panel("A");
        TestPanel& b = Panel("B");
        a.TurnOn();
        b.TurnOn();
        EXPECT_EQ(Scale(), 0);
        TestPanel& firstToClose = c.firstClosesFirst ? a : b;
        TestPanel& secondToClose = c.firstClosesFirst ? b : a;
        firstToClose.TurnOff();
        EXPECT_EQ(Scale(), c.afterFirstClose);
        secondToClose.TurnOff();
        EXPECT_EQ(Scale(), c.afterSecondClose);
        Seconds(0.5);
        EXPECT_FALSE(a.IsOpen());
        EXPECT_FALSE(b.IsOpen());
    }
}

TEST_F(PanelTest, FadesRunOnRealTimeAndReopeningRestarts) {
    TestPanel& p = Panel("P");
    p.TurnOn();
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(p.canvasGroup->alpha, 0);
    Seconds(0.35);  // time scale 0, the fade still ends
    EXPECT_FLOAT_EQ(p.canvasGroup->alpha, 1);
    EXPECT_EQ(p.openings, 1);

    EXPECT_EQ(p.openedFor, "");

    // Closed and reopened halfway through the fade-out: it stays open and fades in afresh, and
    // the new opening gets the new value.
    p.TurnOff();
    Seconds(0.15);
    p.TurnOn("Bobo");
    EXPECT_EQ(p.canvasGroup->alpha, 0);
    EXPECT_EQ(p.openings, 2);
    EXPECT_EQ(p.openedFor, "Bobo");
    Seconds(0.5);
    EXPECT_TRUE(p.IsOpen());
    EXPECT_FLOAT_EQ(p.canvasGroup->alpha, 1);
    auto open = Ostmere::UiHandler::OpenPanels(*rt);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->PanelName(), "TestPanel");
}

// The skill offer's "No thanks" tapped again and again while it fades out, and the won-wave card
// opening in the meantime: the offer closes once and on time, and the card keeps the battle paused.
TEST_F(PanelTest, ClosingAgainWhileFadingOutChangesNothing) {
    TestPanel& offer = Panel("Offer");
    TestPanel& card = Panel("Card");
    offer.TurnOn();
    Seconds(0.35);
    offer.TurnOff();
    EXPECT_TRUE(offer.IsClosing());
    EXPECT_EQ(Scale(), 1);
    card.TurnOn();
    for (int tap = 0; tap < 5; ++tap) {
        Seconds(0.1);
        offer.TurnOff();
        EXPECT_EQ(Scale(), 0);
    }
    EXPECT_FALSE(offer.IsOpen());
    EXPECT_TRUE(card.IsOpen());
    EXPECT_FALSE(card.IsClosing());
}

// The rating dialog pauses the game, a preview opens over it and finds 0, the dialog is answered
// and resumes the game: closing the preview leaves it running instead of freezing it for good.
TEST_F(PanelTest, APauseLiftedUnderAPanelStaysLifted) {
    TestPanel& preview = Panel("Preview");
    rt->time().SetTimeScale(0);
    preview.TurnOn();
    rt->time().SetTimeScale(1);
    preview.TurnOff();
    EXPECT_EQ(Scale(), 1);

    // The same with a second panel opened over the first after the dialog resumed the game: the
    // first closing first hands its 0 on to nobody, and the last one resumes the game.
    TestPanel& monster = Panel("Monster");
    rt->time().SetTimeScale(0);
    preview.TurnOn();
    rt->time().SetTimeScale(1);
    monster.TurnOn();
    preview.TurnOff();
    EXPECT_EQ(Scale(), 0);
    monster.TurnOff();
    EXPECT_EQ(Scale(), 1);
}

TEST_F(PanelTest, UiActionSlidesFromTheUntouchedPlaceAndBack) {
    auto& canvas = rt->CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    auto& btn = rt->CreateObject("Btn", &canvas);
    Engine::RectOf(btn).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {30, 40});
    // Set up by GetOutPos before the object ever became active.
    btn.SetActive(false);
    auto& action = btn.AddComponent<Ostmere::UIAction>();
    action.fourDir = Ostmere::UIAction::FourDir::Left;
    action.dis = 300;
    Engine::Vec3 out = action.GetOutPos();
    EXPECT_FLOAT_EQ(out.x, 30 - 300);
    EXPECT_FLOAT_EQ(out.y, 40);
    btn.SetActive(true);
    rt->time().SetTimeScale(0);
    action.GoOut();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(btn.transform().localPosition().x, -270);
    action.GoIn();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(btn.transform().localPosition().x, 30);
    EXPECT_FLOAT_EQ(btn.transform().localPosition().y, 40);
}

}  // namespace
}  // namespace MatchTest
