/*
 * Tests how sequences lay tweens, callbacks and intervals on one timeline, and how such a timeline
 * loops, ends and dies. A test builds a sequence from the fixture's manager, steps the runtime in
 * frames of 1/60 s, then reads the transforms and whatever the callbacks logged or counted. Steps
 * have to be added before the first frame, since a playing sequence refuses new ones. The later
 * tests cover lifetime: killing, completing, and the destruction of objects that the sequence or
 * its steps depend on.
 */
#include <string>
#include <vector>

#include "tween_fixture.h"

using namespace Engine;

namespace {

using SequenceTest = TweenTest::TweenTest;

// The timeline is a and b from 0 to 0.5, the callback at 0.5, a pause until 1.0, then c until 1.5,
// with one callback inserted at 0.25.
TEST_F(SequenceTest, StepsRunInOrderAndJoinsTogether) {
    std::vector<std::string> log;
    Transform& b = rt.CreateObject("b").transform();
    Sequence seq = tweens.CreateSequence();
    seq.Append(
           DOLocalMoveX(tr, 10, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a"); }))
        .Join(
            DOLocalMoveX(b, 10, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("b"); }))
        .AppendCallback([&] { log.push_back("callback"); })
        .AppendInterval(0.5f)
        .Append(DOLocalMoveY(tr, 5, 0.5f).OnComplete([&] { log.push_back("c"); }))
        .InsertCallback(0.25f, [&] { log.push_back("inserted"); })
        .OnComplete([&] { log.push_back("sequence"); });
    // Only the first move, the interval and the last move add length, 0.5 each. The joined tween
    // runs beside the first, and callbacks take no time.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);

    // 15 frames, half of the first step. A frame moves x by about 0.33, so the tolerance of 0.2
    // would catch the tween being one frame off.
    Seconds(0.25f);
    // The joined tween moves together with the first.
    EXPECT_NEAR(X(), 5.0f, 0.2f);
    EXPECT_NEAR(b.localPosition().x, X(), 1e-5f);
    Seconds(0.5f);  // 0.75 s: inside the interval
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(tr.localPosition().y, 0.0f);
    Seconds(0.5f);  // 1.25 s: the last step is halfway
    EXPECT_GT(tr.localPosition().y, 0.0f);
    EXPECT_LT(tr.localPosition().y, 5.0f);
    Seconds(0.3f);
    EXPECT_EQ(tr.localPosition().y, 5.0f);
    // Both tweens that end at 0.5 report before the callback placed at that same moment, and the
    // sequence itself reports last.
    EXPECT_EQ(log, (std::vector<std::string>{"inserted", "a", "b", "callback", "c", "sequence"}));
    // The handle may still be asked after the end, when the manager no longer counts the sequence
    // or its steps.
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.ActiveTweens(), 0u);
    EXPECT_EQ(tweens.ActiveSequences(), 0u);
}

// The second step must read its start value when it begins, not when it is appended. Read too
// early it would start from scale 1 and stand at 1.25 at 0.3 s instead of 1.75.
TEST_F(SequenceTest, ALaterStepStartsFromWhereTheEarlierEnded) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(DOScale(tr, 2.0f, 0.2f)).Append(DOScale(tr, 1.5f, 0.2f).SetEase(Ease::Linear));
    Seconds(0.3f);
    EXPECT_NEAR(tr.localScale().x, 1.75f, 0.1f);  // halfway from 2 to 1.5
    Seconds(0.2f);
    EXPECT_EQ(tr.localScale().x, 1.5f);
}

// endX and endY are where the two axes rest after the last loop: an even yoyo count finishes back
// at the start, an odd one at the far end.
struct SeqLoopCase {
    const char* name;
    int loops;
    LoopType type;
    float endX, endY;
};

class SequenceLoopTest : public TweenTest::TweenTest,
                         public ::testing::WithParamInterface<SeqLoopCase> {};

// Two steps on two axes: x then y. Restart loops replay from the start; yoyo plays backwards.
TEST_P(SequenceLoopTest, EndsWhereTheLoopsSay) {
    const SeqLoopCase& c = GetParam();
    int callbacks = 0, completes = 0;
    Sequence seq = tweens.CreateSequence();
    // One loop lasts 0.4 s. The callback at 0.3 falls inside the second step, so a backward loop
    // meets it 0.1 s after turning round.
    seq.Append(DOLocalMoveX(tr, 1, 0.2f))
        .Append(DOLocalMoveY(tr, 1, 0.2f))
        .InsertCallback(0.3f, [&] { ++callbacks; })
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { ++completes; });
    // The extra 0.05 s is three frames of margin: three loops take 72 frames and 75 are run.
    Seconds(0.4f * static_cast<float>(c.loops) + 0.05f);
    EXPECT_EQ(X(), c.endX);
    EXPECT_EQ(tr.localPosition().y, c.endY);
    EXPECT_EQ(callbacks, c.loops);  // passed once per loop, in either direction
    EXPECT_EQ(completes, 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, SequenceLoopTest,
                         ::testing::Values(SeqLoopCase{"restart3", 3, LoopType::Restart, 1, 1},
                                           SeqLoopCase{"yoyo2", 2, LoopType::Yoyo, 0, 0},
                                           SeqLoopCase{"yoyo3", 3, LoopType::Yoyo, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A loop count of -1 repeats without end. At 0.6 s the second loop is 0.1 s old, so x is 2, which
// needs the rewind from 10 to 0.
TEST_F(SequenceTest, RestartLoopsRewindToTheStartBeforeEachPlay) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(DOLocalMoveX(tr, 10, 0.5f).SetEase(Ease::Linear)).SetLoops(-1);
    Seconds(0.5f + 0.1f);
    EXPECT_NEAR(X(), 2.0f, 0.2f);
    Seconds(10);
    EXPECT_TRUE(seq.IsPlaying());
}

// Two delays add up here: the sequence waits 0.5 s, then its step waits another 0.5 s, so x moves
// between 1.0 and 1.2 s.
TEST_F(SequenceTest, DelayUpdateModeAndAChildsOwnDelay) {
    Sequence seq = tweens.CreateSequence();
    // A shake-like step with its own start delay inside an unscaled sequence.
    seq.Append(DOLocalMoveX(tr, 10, 0.2f).SetDelay(0.5f)).SetDelay(0.5f).SetUpdate(true);
    // The step's own delay counts as part of the timeline, 0.5 + 0.2, while the sequence's delay
    // stays outside it.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.7f);
    // With scaled time stopped, the sequence can advance only because SetUpdate(true) puts it on
    // unscaled time.
    rt.time().SetTimeScale(0);
    // 0.4 s into the timeline the step is still in its own delay.
    Seconds(0.9f);
    EXPECT_EQ(X(), 0.0f);
    Seconds(0.4f);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_FALSE(seq.IsActive());
}

// The callback was added at time 0 and has to move to 0.5 when the interval goes in front of it.
TEST_F(SequenceTest, PrependIntervalShiftsEverything) {
    std::vector<std::string> log;
    Sequence seq = tweens.CreateSequence();
    seq.AppendCallback([&] { log.push_back("first"); }).PrependInterval(0.5f);
    Seconds(0.4f);
    EXPECT_TRUE(log.empty());
    Seconds(0.2f);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

// Kill leaves x where it was and runs only OnKill. Complete puts each step at its end value and
// runs OnComplete once.
TEST_F(SequenceTest, KillStopsEveryStepAndCompleteJumpsToTheEnd) {
    int stepCompletes = 0, kills = 0;
    Sequence seq = tweens.CreateSequence();
    seq.Append(DOLocalMoveX(tr, 10, 1).OnComplete([&] { ++stepCompletes; })).OnKill([&] {
        ++kills;
    });
    Seconds(0.2f);
    float at = X();
    seq.Kill();
    Seconds(1);
    EXPECT_EQ(X(), at);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(stepCompletes, 0);
    EXPECT_EQ(tweens.ActiveTweens(), 0u);

    int completes = 0;
    Sequence other = tweens.CreateSequence();
    other.Append(DOLocalMoveY(tr, 3, 1)).Append(DOScale(tr, 2.0f, 1)).OnComplete([&] {
        ++completes;
    });
    // After one frame the scale step has not begun, yet Complete must still bring it to 2.
    Frames(1);
    other.Complete();
    EXPECT_EQ(tr.localPosition().y, 3.0f);
    EXPECT_EQ(tr.localScale().x, 2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(other.IsActive());
}

TEST_F(SequenceTest, ASequenceWithATargetDiesWithItSilently) {
    auto& box = rt.CreateObject("box");
    int calls = 0;
    Sequence seq = tweens.CreateSequence();
    seq.AppendInterval(1)
        .Append(DOShakeRotation(box.transform(), 0.3f, Vec3{0, 0, 10}, 10, 90))
        .AppendCallback([&] { ++calls; })
        .SetLoops(4)
        .SetTarget(box)
        .OnKill([&] { ++calls; });
    // The sequence counts as one kill, its shake step is not counted separately, and OnKill runs.
    EXPECT_EQ(tweens.KillTarget(&box), 1);
    EXPECT_EQ(calls, 1);

    Sequence again = tweens.CreateSequence();
    again.AppendInterval(1).AppendCallback([&] { ++calls; }).SetTarget(box).OnKill([&] {
        ++calls;
    });
    // Destroying the target, unlike KillTarget, runs no OnKill. The two seconds pass the
    // callback's time at 1 s, so calls staying at 1 shows that it did not run either.
    rt.Destroy(box);
    Seconds(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(again.IsActive());
    EXPECT_EQ(tweens.ActiveTweens(), 0u);
}

// The first step belongs to the surviving object, so only the joined step is lost, along with its
// OnComplete.
TEST_F(SequenceTest, AStepWhoseTargetDiesIsSkippedAndTheRestGoesOn) {
    auto& doomed = rt.CreateObject("doomed");
    int doomedCalls = 0;
    bool done = false;
    Sequence seq = tweens.CreateSequence();
    seq.Append(DOLocalMoveX(tr, 1, 0.5f))
        .Join(DOLocalMoveX(doomed.transform(), 1, 0.5f).OnComplete([&] { ++doomedCalls; }))
        .OnComplete([&] { done = true; });
    Frames(1);
    rt.Destroy(doomed);
    Seconds(0.6f);
    EXPECT_EQ(doomedCalls, 0);
    EXPECT_TRUE(done);
    EXPECT_EQ(X(), 1.0f);
}

TEST_F(SequenceTest, WithoutATargetItDiesWithTheObjectOfItsFirstStep) {
    auto& doomed = rt.CreateObject("doomed");
    int calls = 0;
    Sequence seq = tweens.CreateSequence();
    seq.Append(DOScale(doomed.transform(), 2.0f, 0.2f))
        .Append(DOLocalMoveX(tr, 1, 0.2f))
        .AppendCallback([&] { ++calls; })
        .OnComplete([&] { ++calls; });
    Frames(1);
    // Only the life is shared: killing by the step's target leaves the sequence alone.
    EXPECT_EQ(tweens.KillTarget(&doomed.transform()), 0);
    EXPECT_TRUE(seq.IsPlaying());
    // Here the first step's object dies, which ends the whole sequence without callbacks, although
    // the second step's object still lives.
    rt.Destroy(doomed);
    Seconds(0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, StepsCannotBeAddedOnceItPlaysOrTwice) {
    Tween t = DOLocalMoveX(tr, 1, 0.2f);
    Sequence seq = tweens.CreateSequence();
    seq.Append(t);
    Sequence other = tweens.CreateSequence();
    other.Append(t);
    // The tween already belongs to seq, so the second sequence stays empty.
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    // One frame is enough to make the sequence count as playing, and the next Append is refused.
    Frames(1);
    seq.Append(DOScale(tr, 2.0f, 0.2f));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.2f);
    Seconds(0.3f);
    EXPECT_EQ(X(), 1.0f);
    EXPECT_EQ(tr.localScale().x, 2.0f);  // the refused tween ran on its own
}

}  // namespace
