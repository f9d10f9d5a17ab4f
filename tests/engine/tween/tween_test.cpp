/*
 * Runs tweens through simulated frames and checks both the values they write and the callbacks
 * they fire. A test builds a tween with a DO call or through the tween system, chains settings
 * onto it, then lets time pass with Seconds or Frames before it looks at the transform, the handle
 * or what the callbacks recorded. Values caught in motion are compared with a tolerance, since a
 * frame need not fall on the wanted instant; end values are compared exactly.
 */
#include <string>
#include <vector>

#include "tween_fixture.h"

using namespace Engine;

namespace {

using TweenTimingTest = TweenTest::TweenTest;

// The two tweens differ only in their target and in SetUpdate(true), so whatever sets them apart
// at time scale 0 comes from the clock they follow.
TEST_F(TweenTimingTest, GameTimeStandsStillAtTimeScaleZeroWhileRealTimeRuns) {
    auto& other = rt.CreateObject("other").transform();
    Tween game = DOLocalMoveX(tr, 10, 0.5f).SetEase(Ease::Linear);
    Tween real = DOLocalMoveX(other, 10, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    rt.time().SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(other.localPosition().x, 10.0f);
    EXPECT_FALSE(real.IsActive());
    EXPECT_TRUE(game.IsActive());

    rt.time().SetTimeScale(2);  // twice as fast: half the frames
    // A quarter second at scale 2 is 0.25 × 2 = 0.5 s of game time, the whole length of the tween,
    // which had gained nothing while the scale was 0.
    Seconds(0.25f);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_FALSE(game.IsActive());
}

TEST_F(TweenTimingTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
    tr.SetLocalPosition({0.1f, 0, 0});
    float mid = 0;
    bool done = false;
    DOLocalMoveX(tr, 0.3f, 1.0f).OnComplete([&] { done = true; });
    Seconds(0.5f);
    mid = X();
    Seconds(0.5f);
    // Out-quad at half time is 1 - (1 - 0.5)² = 0.75, so x is 0.1 + 0.2 × 0.75 = 0.25 here. A
    // linear default would give 0.2 and fail.
    EXPECT_NEAR(mid, 0.1f + 0.2f * 0.75f, 1e-3f);
    EXPECT_TRUE(done);
    EXPECT_EQ(X(), 0.3f);  // the end value itself, not 0.1 + (0.3 - 0.1)
}

TEST_F(TweenTimingTest, DelayWaitsAndTheStartIsReadWhenTheDelayEnds) {
    int starts = 0;
    DOLocalMoveX(tr, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
    Seconds(0.25f);
    tr.SetLocalPosition({4, 0, 0});  // moved by someone else before the tween starts
    Seconds(0.25f);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(X(), 4.0f, 0.2f);
    Seconds(0.25f);
    // Half of the 0.5 s has run: from 4 that is 4 + 6 × 0.5 = 7. Had the start been read when the
    // tween was created, at 0, x would be 5.
    EXPECT_NEAR(X(), 7.0f, 0.2f);
    Seconds(0.3f);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTimingTest, RelativeAndFrom) {
    tr.SetLocalPosition({2, 0, 0});
    // The 3 is an offset from the start at 2, hence the end at 5; without SetRelative it would be
    // the place to go to.
    DOLocalMoveX(tr, 3, 0.2f).SetRelative();
    Seconds(0.3f);
    EXPECT_EQ(X(), 5.0f);

    // From jumps to the given value at once and plays back to where it was.
    DOScale(tr, 0.0f, 0.2f).From();
    // Checked before a frame has run, so the jump must come from the From call itself and not from
    // the first update.
    EXPECT_EQ(tr.localScale(), Vec3(0, 0, 0));
    Seconds(0.3f);
    EXPECT_EQ(tr.localScale(), Vec3(1, 1, 1));
}

// One row of the loop table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores.
struct LoopCase {
    const char* name;
    // Must be positive: the test multiplies it into the time it runs, so an endless -1 has no
    // place here.
    int loops;
    LoopType type;
    float end;  // where x ends, tweening 0 -> 10
};

class LoopEndTest : public TweenTest::TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// Incremental loops each begin where the last one ended, so three of them give 10 + 10 + 10 = 30,
// while Restart returns to 0 each time and ends at 10. OnComplete is expected once for the whole
// run, not once per loop.
TEST_P(LoopEndTest, EndsWhereTheLoopCountSays) {
    const LoopCase& c = GetParam();
    int completes = 0;
    DOLocalMoveX(tr, 10, 0.2f).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
    Seconds(0.2f * static_cast<float>(c.loops) + 0.05f);
    EXPECT_EQ(X(), c.end);
    EXPECT_EQ(completes, 1);
}

// A yoyo count counts single directions: an even count ends where it started.
INSTANTIATE_TEST_SUITE_P(Loops, LoopEndTest,
                         ::testing::Values(LoopCase{"once", 1, LoopType::Restart, 10},
                                           LoopCase{"restart2", 2, LoopType::Restart, 10},
                                           LoopCase{"yoyo2", 2, LoopType::Yoyo, 0},
                                           LoopCase{"yoyo4", 4, LoopType::Yoyo, 0},
                                           LoopCase{"yoyo3", 3, LoopType::Yoyo, 10},
                                           LoopCase{"incremental3", 3, LoopType::Incremental, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTimingTest, YoyoGoesBackAndForthInBetween) {
    DOLocalMoveX(tr, 10, 0.5f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(X(), 10.0f, 0.4f);
    // A quarter second into the second leg, which runs from 10 back to 0 in 0.5 s, leaves x at 5.
    Seconds(0.25f);
    EXPECT_NEAR(X(), 5.0f, 0.4f);
}

TEST_F(TweenTimingTest, EndlessLoopsNeverCompleteButCanBeKilled) {
    int completes = 0, kills = 0;
    Tween pulse = DOScale(tr, 1.2f, 0.1f)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
    Seconds(10);
    pulse.Complete();  // no end to jump to
    EXPECT_EQ(tweens.CompleteTarget(&tr), 0);
    Frames(1);
    EXPECT_TRUE(pulse.IsPlaying());
    // Ten seconds hold about 100 legs of 0.1 s; asking for more than 90 leaves room for legs that
    // are rounded to whole frames.
    EXPECT_GT(pulse.CompletedLoops(), 90);
    EXPECT_EQ(completes, 0);

    pulse.Kill();
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTimingTest, KillAndCompleteByTarget) {
    auto& other = rt.CreateObject("other").transform();
    std::vector<std::string> log;
    DOLocalMoveX(tr, 10, 1).OnComplete([&] { log.push_back("move"); });
    DOScale(tr, 2.0f, 1).OnComplete([&] { log.push_back("scale"); });
    DOLocalMoveX(other, 10, 1).OnComplete([&] { log.push_back("other-complete"); }).OnKill([&] {
        log.push_back("other-kill");
    });
    Seconds(0.1f);

    // Only the two tweens on tr are counted and finished, each jumping to its end value; the one
    // on the other transform keeps running.
    EXPECT_EQ(tweens.CompleteTarget(&tr), 2);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(tr.localScale(), Vec3(2, 2, 2));
    // Noted before the kill and compared a second later: a plain kill leaves the target where it
    // was, and calls OnKill but not OnComplete.
    float stoppedAt = other.localPosition().x;
    EXPECT_EQ(DOKill(other), 1);
    Seconds(1);
    EXPECT_EQ(other.localPosition().x, stoppedAt);
    EXPECT_EQ(log, (std::vector<std::string>{"move", "scale", "other-kill"}));
    EXPECT_EQ(tweens.ActiveTweens(), 0u);
}

TEST_F(TweenTimingTest, KillWithCompleteJumpsToTheEndFirst) {
    std::vector<std::string> log;
    Tween t = DOLocalMoveX(tr, 10, 1).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
        log.push_back("kill");
    });
    Frames(1);
    // With true, the kill finishes the tween first, so both callbacks run and OnComplete comes
    // before OnKill.
    t.Kill(true);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTimingTest, ATweenDiesWithItsDestroyedTargetWithoutCallingBack) {
    int calls = 0;
    auto& doomed = rt.CreateObject("doomed");
    Transform* doomedTr = &doomed.transform();
    Tween t = DOLocalMoveX(*doomedTr, 10, 1)
                  .OnUpdate([&] { ++calls; })
                  .OnComplete([&] { ++calls; })
                  .OnKill([&] { ++calls; });
    Frames(2);
    rt.Destroy(doomed);
    Frames(1);  // the destroy lands at the end of this frame
    // Updates up to the destroy are legitimate, so the count starts afresh here; any call after
    // this point would be one made for a dead target.
    calls = 0;
    Seconds(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveTweens(), 0u);
    t.Kill(true);  // a stale handle is inert
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTimingTest, AStaleHandleNeverReachesTheTweenThatReusesItsSlot) {
    Tween old = DOLocalMoveX(tr, 10, 1);
    old.Kill();
    // Created right after the kill, this is the tween the old handle would reach if slots alone
    // told handles apart. The stale Pause would freeze it and SetLoops(-1) would make it endless,
    // so ending at 3 shows that neither landed.
    Tween fresh = DOScale(tr, 3.0f, 0.2f);
    old.Kill();
    old.Complete();
    old.Pause();
    old.SetLoops(-1);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    Seconds(0.25f);
    EXPECT_EQ(tr.localScale(), Vec3(3, 3, 3));
    EXPECT_FALSE(Tween{}.IsActive());  // a default handle too
}

TEST_F(TweenTimingTest, CallbacksMayChainKillAndRestartTweens) {
    // "Scale up; when done, back down" - the next tween starts from where the first ended.
    std::vector<float> seen;
    Transform* p = &tr;
    DOScale(tr, 2.0f, 0.1f).OnComplete([p, &seen] {
        seen.push_back(p->localScale().x);
        // The inner callback runs after the outer one has returned, so it holds its own copy of
        // the pointer.
        DOScale(*p, 1.0f, 0.1f).OnComplete([p, &seen] { seen.push_back(p->localScale().x); });
    });
    // A tween that kills itself from its own update.
    Tween self;
    int updates = 0;
    // The lambda captures self by reference and reads it only when a frame updates the tween, by
    // which time the assignment has happened.
    self = DOLocalMoveX(tr, 5, 1).OnUpdate([&] {
        if (++updates == 3) self.Kill();
    });
    Seconds(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{2, 1}));
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(self.IsActive());

    // Restarting from OnComplete keeps the tween alive for another play.
    int plays = 0;
    Tween again;
    again = DOLocalMoveY(tr, 1, 0.1f).OnComplete([&] {
        // Two restarts after the first play make three plays, 0.3 s in all; the third completion
        // does not restart, so the handle goes inactive.
        if (++plays < 3) again.Restart();
    });
    Seconds(1);
    EXPECT_EQ(plays, 3);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenTimingTest, PauseAndPlay) {
    Tween t = DOLocalMoveX(tr, 10, 0.5f).SetEase(Ease::Linear);
    Seconds(0.25f);
    t.Pause();
    float at = X();
    EXPECT_FALSE(t.IsPlaying());
    Seconds(1);
    EXPECT_EQ(X(), at);
    // The paused second is not counted: elapsed time is still the 0.25 s from before the pause,
    // and 0.25 s remain to play.
    EXPECT_NEAR(t.Elapsed(), 0.25f, 0.02f);
    t.Play();
    Seconds(0.3f);
    EXPECT_EQ(X(), 10.0f);
}

TEST_F(TweenTimingTest, GoingPastTheReservedCapacityStillWorksAndIsReportedOnce) {
    const std::size_t capacity = tweens.TweenCapacity();
    std::vector<GameObject*> objects;
    // Counting from the capacity just read forces growth whatever that number is. The objects are
    // kept so that each tween can be checked afterwards, as growing must not lose the ones already
    // running.
    for (std::size_t i = 0; i < capacity + 100; ++i) {
        auto& o = rt.CreateObject("o");
        objects.push_back(&o);
        DOLocalMoveX(o.transform(), 1, 0.1f);
    }
    EXPECT_GT(tweens.TweenCapacity(), capacity);
    EXPECT_NE(rt.log().LastLine().find("growing"), std::string::npos);
    // Counted after the first report, so the next 100 tweens must add no line.
    const std::size_t lines = rt.log().LineCount();
    for (int i = 0; i < 100; ++i)
        DOScale(tr, 2.0f, 0.1f);
    EXPECT_EQ(rt.log().LineCount(), lines);
    Seconds(0.2f);
    for (auto* o : objects)
        EXPECT_EQ(o->transform().localPosition().x, 1.0f);
    EXPECT_EQ(tweens.ActiveTweens(), 0u);
}

TEST_F(TweenTimingTest, GenericValueAndColorTweens) {
    float seen = 0;
    Color tint = Color::White();
    Color* c = &tint;
    tweens.Value(thing, 30, 0, 0.5f, [&](float v) { seen = v; }).SetEase(Ease::Linear);
    // This form reads its start through the getter, here white, and hands each value to the
    // setter. Halfway to clear, alpha is 1 - 0.5 = 0.5.
    tweens
        .To(
            thing, [c] { return *c; }, [c](Color v) { *c = v; }, Color::Clear(), 0.5f)
        .SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_NEAR(seen, 15.0f, 0.7f);
    EXPECT_NEAR(tint.a, 0.5f, 0.03f);
    Seconds(0.3f);
    EXPECT_EQ(seen, 0.0f);
    EXPECT_EQ(tint, Color::Clear());
}

}  // namespace
