/*
 * Checks coroutine routines run by the engine: when their waits end, and what stops them. A
 * recorder component supplies the routines and logs their progress, and the fixture steps frames
 * of 1/60 s, so waits can be counted in frames. A routine runs at once up to its first wait, so
 * some entries appear before any frame. The parameterised test covers how deactivating or
 * destroying the owner affects each kind of routine.
 */
#include <string>
#include <vector>

#include "support/runtime_fixture.h"

using namespace Engine;

namespace {

struct Recorder : Component {
    std::vector<std::string> log;
    Routine WaitGame(float s) {
        co_await Wait(s);
        log.push_back("game");
    }
    Routine WaitReal(float s) {
        co_await WaitRealtime(s);
        log.push_back("real");
    }
    Routine Child() {
        log.push_back("child-start");
        co_await Wait(0.1f);
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-start");
        co_await Child();
        log.push_back("parent-end");
    }
    // Logs one tick at the start and one for each later frame. It never ends by itself, so only
    // stopping it or its owner can finish it.
    Routine EveryFrame() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
};

using RoutineTest = EngineTest::RuntimeTest;

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeRuns) {
    auto& r = rt.CreateObject("r").AddComponent<Recorder>();
    rt.time().SetTimeScale(0);
    r.StartRoutine(r.WaitGame(0.5f));
    r.StartRoutine(r.WaitReal(0.5f));
    // 120 frames are 2 s of real time, well past 0.5 s, while the game clock has not moved at all.
    Frames(120);
    EXPECT_EQ(r.log, std::vector<std::string>{"real"});
    rt.time().SetTimeScale(1);
    // The game wait counts from a clock that stood still, so it still needs its full 0.5 s: 30
    // frames, with one to spare.
    Frames(31);
    EXPECT_EQ(r.log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, WaitResumesOnTheFirstFrameAtOrAfterItsTime) {
    auto& r = rt.CreateObject("r").AddComponent<Recorder>();
    r.StartRoutine(r.WaitGame(0.5f));
    // 29 frames are about 0.483 s, just short of the wait.
    Frames(29);
    EXPECT_TRUE(r.log.empty());
    Frames(1);  // 30 frames of 1/60 s = 0.5 s
    EXPECT_EQ(r.log.size(), 1u);
}

TEST_F(RoutineTest, ZeroWaitNeverResumesInTheFrameItStarted) {
    auto& r = rt.CreateObject("r").AddComponent<Recorder>();
    r.StartRoutine(r.WaitGame(0));
    EXPECT_TRUE(r.log.empty());
    Frames(1);
    EXPECT_EQ(r.log.size(), 1u);
}

TEST_F(RoutineTest, AwaitingAChildContinuesWhenTheChildEnds) {
    auto& r = rt.CreateObject("r").AddComponent<Recorder>();
    r.StartRoutine(r.Parent());
    // No frame has run yet: starting the parent also runs the child up to its own first wait.
    EXPECT_EQ(r.log, (std::vector<std::string>{"parent-start", "child-start"}));
    // 10 frames are about 0.167 s, enough for the child's 0.1 s wait and for the parent to
    // continue after it.
    Frames(10);
    EXPECT_EQ(r.log, (std::vector<std::string>{"parent-start", "child-start", "child-end",
                                               "parent-end"}));
    EXPECT_EQ(rt.routines().RunningCount(), 0u);
}

// Which ways of ending an object's life stop which kind of routine.
struct StopCase {
    const char* name;
    bool async;
    bool destroy;  // else deactivate
    bool survives;
};

class RoutineOwnership : public EngineTest::RuntimeTest,
                         public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineOwnership, StopsWithItsObject) {
    const StopCase& c = GetParam();
    auto& go = rt.CreateObject("owner");
    auto& r = go.AddComponent<Recorder>();
    // StartRoutine ties the routine to the owner being active, StartAsync only to the owner being
    // alive.
    auto handle = c.async ? r.StartAsync(r.EveryFrame()) : r.StartRoutine(r.EveryFrame());
    Frames(2);
    std::size_t ticks = r.log.size();
    // Taken before the destroy, because go and r must not be used afterwards. The destroy path
    // below reads only this and the handle.
    auto life = go.Life();
    if (c.destroy) rt.Destroy(go);
    else go.SetActive(false);
    Frames(3);
    EXPECT_EQ(handle.IsRunning(), c.survives) << c.name;
    if (!c.destroy) {
        // A surviving routine must also have gone on ticking, not merely be reported as running.
        EXPECT_EQ(r.log.size() > ticks, c.survives) << c.name;
        go.SetActive(true);
        Frames(1);
        // Reactivation never revives a stopped routine.
        EXPECT_EQ(handle.IsRunning(), c.survives) << c.name;
    } else {
        EXPECT_FALSE(life->alive);
    }
}

// Only the async routine on a deactivated object survives; destroying the owner stops both kinds.
INSTANTIATE_TEST_SUITE_P(Cases, RoutineOwnership,
                         ::testing::Values(StopCase{"normal/deactivate", false, false, false},
                                           StopCase{"normal/destroy", false, true, false},
                                           StopCase{"async/deactivate", true, false, true},
                                           StopCase{"async/destroy", true, true, false}));

TEST_F(RoutineTest, StoppedHandleCanBeReplacedByANewRoutine) {
    auto& r = rt.CreateObject("r").AddComponent<Recorder>();
    auto h = r.StartRoutine(r.EveryFrame());
    r.StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    h = r.StartRoutine(r.EveryFrame());
    Frames(2);
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(r.log.size(), 4u);  // one tick from each start, then one per frame
}

TEST_F(RoutineTest, RoutineOnInactiveObjectDoesNotStart) {
    auto& go = rt.CreateObject("r");
    auto& r = go.AddComponent<Recorder>();
    go.SetActive(false);
    // The routine is refused before its body runs, so not even the first tick is logged, and the
    // handle returned can still be queried.
    auto h = r.StartRoutine(r.EveryFrame());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(r.log.empty());
}

}  // namespace
