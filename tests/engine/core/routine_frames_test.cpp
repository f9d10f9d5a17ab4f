// Routine frames come from their runtime's pool. A fault shows as a warm battle allocating on every
// hit, a frame returned to the wrong runtime, or a crash when a routine outlives its runtime.
#include <array>
#include <optional>

#include "app/bench/alloc_counter.h"
#include "support/runtime_fixture.h"
#include "support/test_canvas.h"

using namespace Engine;

namespace {

struct Hits : Component {
    int done = 0;
    Routine Flash() {
        co_await NextFrame();
        ++done;
    }
    Routine Blink() {
        co_await Flash();
        co_await Wait(0.01f);
        ++done;
    }
    // Keeps a big buffer across a wait: more than the largest size class.
    Routine Big() {
        std::array<volatile char, 4000> buffer{};
        buffer[0] = 1;
        co_await NextFrame();
        done += buffer[0];
    }
};

Routine Idle() {
    co_await NextFrame();
}

using RoutineFrameTest = EngineTest::RuntimeTest;

TEST_F(RoutineFrameTest, WarmPoolStartsAndFinishesRoutinesWithoutTheHeap) {
    auto& hits = rt.CreateObject("bar").AddComponent<Hits>();
    auto burst = [&] {
        for (int i = 0; i < 40; ++i) {
            hits.StartRoutine(hits.Flash());
            hits.StartRoutine(hits.Blink());
        }
        Frames(3);
    };
    burst();  // warms the pool and the scheduler
    const std::size_t chunks = rt.routineFrames().ChunkCount();
    const std::size_t heap = Ostmere::Bench::HeapAllocations();
    for (int round = 0; round < 5; ++round)
        burst();
    EXPECT_EQ(Ostmere::Bench::HeapAllocations() - heap, 0u);
    EXPECT_EQ(rt.routineFrames().ChunkCount(), chunks);
    EXPECT_EQ(rt.routineFrames().BlocksOut(), 0u);
    EXPECT_EQ(hits.done, 6 * 40 * 3);

    // Too big for the pool: the heap serves it, and the pool's count stays put.
    hits.StartRoutine(hits.Big());
    EXPECT_EQ(rt.routineFrames().BlocksOut(), 0u);
    Frames(1);
    EXPECT_EQ(hits.done, 6 * 40 * 3 + 1);
}

TEST(RoutineFrames, FrameGoesBackToItsOwnRuntimeAndMayOutliveIt) {
    RuntimeOptions o;
    o.referenceCanvas = TestSupport::kTestCanvas;
    o.quietLog = true;
    std::optional<Routine> kept;
    {
        Runtime first(o);
        std::optional<Routine> moved = Idle();
        kept = Idle();
        EXPECT_EQ(first.routineFrames().BlocksOut(), 2u);
        Runtime second(o);  // now current
        moved.reset();
        EXPECT_EQ(first.routineFrames().BlocksOut(), 1u);
        EXPECT_EQ(second.routineFrames().BlocksOut(), 0u);
    }
    // Both runtimes are gone; the pool of the first stays until this frame comes back (an
    // address sanitizer build sees a use after free or a leak otherwise).
    kept.reset();
    Routine orphan = Idle();  // no runtime: from the heap
    EXPECT_TRUE(orphan.Valid());
}

}  // namespace
