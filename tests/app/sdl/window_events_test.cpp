// What the window feeds the runtime: one pointer in reference pixels, pause and quit. Events are
// pushed into SDL's queue of a headless (offscreen) window, as the desktop would deliver them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/sdl/front_end.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "support/test_canvas.h"

namespace {

using Ostmere::App::FrontEnd;

// Writes each pause, resume and quit callback into the fixture's log as a word, so a test can
// compare the whole sequence at once. The pointer is used unchecked, so it must be set before the
// first callback.
class AppEvents : public Engine::Component {
  public:
    std::vector<std::string>* log = nullptr;
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

class WindowEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL picks its video driver when the video subsystem starts, so this has to come before
        // the window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        fe = FrontEnd::CreateHeadless(540, 960, error);  // reference pixels are twice window points
        ASSERT_TRUE(fe) << error;
        // Drops whatever creating the window queued, so that a test sees only the events it pushes
        // itself.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        rt.CreateObject("listener").AddComponent<AppEvents>().log = &log;
    }
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions o;
        o.referenceCanvas = TestSupport::kTestCanvas;
        o.quietLog = true;
        return o;
    }
    // Positions are window points. The which value tells a real mouse from the mouse events SDL
    // makes up for touches, which carry SDL_TOUCH_MOUSEID.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
        }
        SDL_PushEvent(&e);
    }
    // SDL gives touch positions as fractions of the window: (0.5, 0.25) of 540 by 960 is point
    // (270, 240), which is (540, 480) in reference pixels.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    void Frame() {
        fe->PumpEvents(rt);
        rt.Step();
    }
    Engine::Input& input() { return rt.Get<Engine::Input>(); }

    // Declared before the runtime and so destroyed after it, which keeps the listener's pointer
    // valid for as long as the listener lives.
    std::vector<std::string> log;
    Engine::Runtime rt{Options()};
    std::unique_ptr<FrontEnd> fe;
};

// Both events arrive in one pump, yet the press shows in the first step and the release in the
// second; a game that looks once per frame would otherwise miss the click.
TEST_F(WindowEventsTest, AQuickClickInsideOneFrameStillGivesADownFrameAndAnUpFrame) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEBUTTONUP, 100, 200);
    Frame();
    EXPECT_TRUE(input().GetMouseButtonDown());
    EXPECT_EQ(input().mousePosition(), (Engine::Vec2{200, 400}));
    Frame();
    EXPECT_TRUE(input().GetMouseButtonUp());
    Frame();
    EXPECT_FALSE(input().GetMouseButton());
}

TEST_F(WindowEventsTest, TheFirstTouchIsThePointerAndEveryFingerCounts) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // SDL's echo of the touch
    Frame();
    EXPECT_TRUE(input().GetMouseButtonDown());
    EXPECT_EQ(input().mousePosition(), (Engine::Vec2{540, 480}));
    Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f);
    // Finger 1 ends at half the window both ways, (540, 960) in reference pixels; finger 2 would
    // have given (216, 384).
    Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().mousePosition(), (Engine::Vec2{540, 960}))
        << "only the first finger moves it";
    Finger(SDL_FINGERUP, 2, 0.2f, 0.2f);
    Frame();
    EXPECT_TRUE(input().GetMouseButton()) << "lifting the second finger releases nothing";
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(input().GetMouseButtonUp());
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(WindowEventsTest, LosingFocusOrMinimisingPausesOnceAndCloseQuits) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    Window(SDL_WINDOWEVENT_RESTORED);  // back on screen but another window has the keyboard
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"pause"}));
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_PushEvent(&quit);
    // No step follows: the pump itself must deliver the quit callback, and the second of the two
    // events must not deliver it again.
    fe->PumpEvents(rt);
    EXPECT_TRUE(fe->closeRequested());
    EXPECT_TRUE(rt.quitRequested());
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "quit"}));
}

// The variables are process-wide, so they are put back before the checks for the tests that run
// after. One that was unset, or set to nothing, is left unset.
TEST(WindowWithoutDisplay, SaysHowToRunInsteadOfCrashing) {
    std::string saved[3];
    const char* names[3] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    for (int i = 0; i < 3; ++i) {
        if (const char* v = std::getenv(names[i])) saved[i] = v;
        unsetenv(names[i]);
    }
    std::string error;
    auto fe = FrontEnd::CreateWindowed({}, error);
    for (int i = 0; i < 3; ++i)
        if (!saved[i].empty()) setenv(names[i], saved[i].c_str(), 1);
    EXPECT_FALSE(fe);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
}

}  // namespace
