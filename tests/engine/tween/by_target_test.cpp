#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tween_fixture.h"

using namespace Engine;

namespace {

using ByTargetTest = TweenTest::TweenTest;

std::string Joined(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts)
        s += (s.empty() ? "" : " ") + p;
    return s;
}

TEST_F(ByTargetTest, EachTargetKillsExactlyItsOwnTweensAmongMany) {
    // Enough targets for their keys to share probe runs, each with one to three tweens made
    // interleaved with the other targets' ones.
    constexpr int kTargets = 200;
    std::vector<Transform*> targets;
    std::vector<std::vector<Tween>> of(kTargets);
    for (int i = 0; i < kTargets; ++i)
        targets.push_back(&rt.CreateObject("o").transform());
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < kTargets; ++i)
            if (round <= i % 3) of[i].push_back(DOLocalMoveX(*targets[i], 1, 10));
    Frames(1);

    auto allActive = [&](int i, bool active) {
        for (const Tween& t : of[i])
            if (t.IsActive() != active) return false;
        return true;
    };
    // Every other target first: their entries leave holes in the middle of the others' runs.
    for (int i = 0; i < kTargets; i += 2) {
        EXPECT_EQ(tweens.KillTarget(targets[i]), static_cast<int>(of[i].size())) << i;
        EXPECT_TRUE(allActive(i, false)) << i;
    }
    for (int i = 0; i < kTargets; ++i)
        EXPECT_TRUE(allActive(i, i % 2 != 0)) << i;
    for (int i = 0; i < kTargets; ++i) {
        if (i % 2 == 0) continue;
        EXPECT_EQ(tweens.CompleteTarget(targets[i]), static_cast<int>(of[i].size())) << i;
        EXPECT_EQ(targets[i]->localPosition().x, 1.0f) << i;
    }
    EXPECT_EQ(tweens.ActiveTweens(), 0u);
}

// The combat effects kill a component's colour tweens by its key alone; a key that differed from
// the one its tweens were made with would leave every earlier flash running over the new one.
struct Glow : Component {
    float level = 0;
};

TEST_F(ByTargetTest, AComponentsKeyReachesTheTweensMadeOnIt) {
    Glow& glow = thing.AddComponent<Glow>();
    Glow* g = &glow;
    Tween flash = tweens.To(
        glow, [g] { return g->level; }, [g](float v) { g->level = v; }, 1.0f, 1.0f);
    Tween other = DOLocalMoveX(tr, 1, 1);
    EXPECT_EQ(tweens.KillTarget(TweenTarget::KeyOf(glow)), 1);
    EXPECT_FALSE(flash.IsActive());
    EXPECT_TRUE(other.IsActive());
}

// Three tweens a, b, c on one target, made in that order, untargeted sequences made before a
// (early) and between a and b (mid), and a tween on another target. The first one's callback
// (OnKill when killing, OnComplete when completing) does something to the others while the walk is
// on.
struct Walk {
    TweenManager& tweens;
    Transform& target;
    Transform& other;
    Tween a, b, c, made, otherTween;
    Sequence early, mid;
    std::vector<int> keys = std::vector<int>(600);
};

enum class WalkOp { Kill, KillComplete, Complete };

struct WalkCase {
    const char* name;
    WalkOp op;
    std::function<void(Walk&)> action;
    int count;
    const char* log;        // the callbacks, in the order they ran
    const char* survivors;  // the handles still active afterwards
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class ByTargetWalkTest : public TweenTest::TweenTest,
                         public ::testing::WithParamInterface<WalkCase> {};

TEST_P(ByTargetWalkTest, CallbacksMayChangeTweensWhileTheWalkIsOn) {
    const WalkCase& wc = GetParam();
    auto& other = rt.CreateObject("other").transform();
    Walk w{tweens, tr, other, {}, {}, {}, {}, {}, {}, {}};
    auto logged = [this](const char* what) { return [this, what] { log.push_back(what); }; };
    w.early = tweens.CreateSequence();
    w.early.AppendInterval(10).OnKill(logged("early.kill"));
    bool acted = false;
    auto act = [&] {
        if (acted) return;
        acted = true;
        wc.action(w);
    };
    w.a = DOLocalMoveX(tr, 1, 10)
              .OnComplete([&] {
                  log.push_back("a.complete");
                  if (wc.op != WalkOp::Kill) act();
              })
              .OnKill([&] {
                  log.push_back("a.kill");
                  if (wc.op == WalkOp::Kill) act();
              });
    w.mid = tweens.CreateSequence();
    w.mid.AppendInterval(10).OnKill(logged("mid.kill"));
    w.otherTween = DOLocalMoveX(other, 1, 10).OnKill(logged("other.kill"));
    w.b = DOLocalMoveY(tr, 1, 10).OnComplete(logged("b.complete")).OnKill(logged("b.kill"));
    w.c = DOScale(tr, 2.0f, 10).OnComplete(logged("c.complete")).OnKill(logged("c.kill"));
    Frames(1);

    int count = wc.op == WalkOp::Complete ? tweens.CompleteTarget(&tr)
                                          : tweens.KillTarget(&tr, wc.op == WalkOp::KillComplete);
    EXPECT_EQ(count, wc.count);
    EXPECT_EQ(Joined(log), wc.log);
    std::vector<std::string> alive;
    for (auto [name, t] :
         {std::pair{"a", w.a}, {"b", w.b}, {"c", w.c}, {"made", w.made}, {"other", w.otherTween}})
        if (t.IsActive()) alive.push_back(name);
    for (auto [name, s] : {std::pair{"early", w.early}, {"mid", w.mid}})
        if (s.IsActive()) alive.push_back(name);
    EXPECT_EQ(Joined(alive), wc.survivors);
}

void Nothing(Walk&) {}

// Killing a tween frees its slot before OnKill runs, so a tween made there takes the same slot
// under a new generation.
INSTANTIATE_TEST_SUITE_P(
    Walks, ByTargetWalkTest,
    ::testing::Values(
        WalkCase{"kill", WalkOp::Kill, Nothing, 3, "a.kill b.kill c.kill", "other early mid"},
        WalkCase{"kill_next_from_callback", WalkOp::Kill, [](Walk& w) { w.b.Kill(); }, 2,
                 "a.kill b.kill c.kill", "other early mid"},
        WalkCase{"kill_same_target_again_inside", WalkOp::Kill,
                 [](Walk& w) { EXPECT_EQ(w.tweens.KillTarget(&w.target), 2); }, 1,
                 "a.kill b.kill c.kill", "other early mid"},
        WalkCase{"kill_other_target_inside", WalkOp::Kill, [](Walk& w) { DOKill(w.other); }, 3,
                 "a.kill other.kill b.kill c.kill", "early mid"},
        WalkCase{"make_on_same_target_in_freed_slot", WalkOp::Kill,
                 [](Walk& w) { w.made = DOScale(w.target, 3.0f, 10); }, 3, "a.kill b.kill c.kill",
                 "made other early mid"},
        WalkCase{"grow_the_pool_inside", WalkOp::Kill,
                 [](Walk& w) {
                     for (int& k : w.keys)
                         w.tweens.Value(TweenTarget(&k, {}), 0, 1, 10, [](float) {});
                 },
                 3, "a.kill b.kill c.kill", "other early mid"},
        WalkCase{"later_sequence_given_the_target", WalkOp::Kill,
                 [](Walk& w) { w.mid.SetTarget(w.target); }, 4, "a.kill mid.kill b.kill c.kill",
                 "other early"},
        WalkCase{"earlier_sequence_given_the_target", WalkOp::Kill,
                 [](Walk& w) { w.early.SetTarget(w.target); }, 3, "a.kill b.kill c.kill",
                 "other early mid"},
        WalkCase{"complete", WalkOp::Complete, Nothing, 3,
                 "a.complete a.kill b.complete b.kill c.complete c.kill", "other early mid"},
        WalkCase{"complete_restarts_itself", WalkOp::Complete, [](Walk& w) { w.a.Restart(); }, 3,
                 "a.complete b.complete b.kill c.complete c.kill", "a other early mid"},
        WalkCase{"complete_kills_next", WalkOp::Complete, [](Walk& w) { w.b.Kill(); }, 2,
                 "a.complete b.kill a.kill c.complete c.kill", "other early mid"},
        WalkCase{"complete_makes_on_same_target", WalkOp::Complete,
                 [](Walk& w) { w.made = DOScale(w.target, 3.0f, 10); }, 3,
                 "a.complete a.kill b.complete b.kill c.complete c.kill", "made other early mid"},
        WalkCase{"kill_complete", WalkOp::KillComplete, Nothing, 3,
                 "a.complete a.kill b.complete b.kill c.complete c.kill", "other early mid"},
        WalkCase{"kill_complete_still_kills_a_restart", WalkOp::KillComplete,
                 [](Walk& w) { w.a.Restart(); }, 3,
                 "a.complete a.kill b.complete b.kill c.complete c.kill", "other early mid"}),
    [](const auto& info) { return std::string(info.param.name); });

// However a tween ended, the tween that takes its slot next is found under its own target only and
// runs none of the old one's accessors or callbacks.
enum class End { Killed, PlayedToTheEnd, TargetDestroyed, SequenceKilled };

class SlotReuseTest : public TweenTest::TweenTest, public ::testing::WithParamInterface<End> {};

TEST_P(SlotReuseTest, ATweenInAFreedSlotKeepsNothingOfTheOldOne) {
    int oldKey = 0, newKey = 0, oldCalls = 0, freshSets = 0;
    auto& doomed = rt.CreateObject("doomed");
    Sequence seq = tweens.CreateSequence();
    auto call = [&] { ++oldCalls; };
    Tween old =
        tweens.Value(TweenTarget(&oldKey, doomed.Life()), 0, 1, 0.1f, [&](float) { call(); })
            .OnStart(call)
            .OnUpdate(call)
            .OnComplete(call)
            .OnKill(call);
    switch (GetParam()) {
        case End::Killed:
            old.Kill();
            break;
        case End::PlayedToTheEnd:
            Seconds(0.2f);
            break;
        case End::TargetDestroyed:
            rt.Destroy(doomed);
            Frames(2);
            break;
        case End::SequenceKilled:
            seq.Append(old);
            seq.Kill();
            break;
    }
    ASSERT_FALSE(old.IsActive());
    oldCalls = 0;
    EXPECT_EQ(tweens.KillTarget(&oldKey), 0);
    Tween fresh = tweens.Value(TweenTarget(&newKey, {}), 0, 1, 10, [&](float) { ++freshSets; });
    Frames(2);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(freshSets, 2);
    EXPECT_EQ(tweens.KillTarget(&oldKey), 0);
    EXPECT_EQ(tweens.CompleteTarget(&oldKey), 0);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(tweens.KillTarget(&newKey), 1);
    EXPECT_EQ(oldCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, SlotReuseTest,
                         ::testing::Values(End::Killed, End::PlayedToTheEnd, End::TargetDestroyed,
                                           End::SequenceKilled));

TEST_F(ByTargetTest, SequencesGoByTheirOwnTargetInTheOrderTheyWereMade) {
    auto& other = rt.CreateObject("other").transform();
    auto logged = [this](const char* what) { return [this, what] { log.push_back(what); }; };
    DOLocalMoveX(tr, 1, 10).OnKill(logged("first"));
    Sequence seq = tweens.CreateSequence();
    DOScale(tr, 2.0f, 10).OnKill(logged("last"));
    Tween step = DOLocalMoveY(tr, 1, 1).OnKill(logged("step"));
    seq.Append(step).SetTarget(other).OnKill(logged("sequence"));
    // Its steps belong to it, not to their own target; a new target replaces the old one.
    seq.SetTarget(tr);
    EXPECT_EQ(tweens.KillTarget(&other), 0);
    EXPECT_TRUE(seq.IsActive());

    EXPECT_EQ(tweens.KillTarget(&tr), 3);
    EXPECT_EQ(Joined(log), "first sequence last");
    EXPECT_FALSE(step.IsActive());
    EXPECT_EQ(tweens.ActiveSequences(), 0u);
}

TEST_F(ByTargetTest, CompletingATargetCompletesItsFiniteSequencesOnly) {
    Transform* p = &tr;
    int completes = 0;
    Sequence finite = tweens.CreateSequence();
    finite.Append(DOLocalMoveX(tr, 4, 1)).SetTarget(tr).OnComplete([&] { ++completes; });
    Sequence endless = tweens.CreateSequence();
    endless.Append(DOScale(tr, 2.0f, 1)).SetLoops(-1).SetTarget(tr);
    Frames(1);
    EXPECT_EQ(tweens.CompleteTarget(p), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(X(), 4.0f);
    EXPECT_FALSE(finite.IsActive());
    EXPECT_TRUE(endless.IsPlaying());
}

// The steps of a killed sequence leave their links behind in their slots; a sequence built in
// those slots must walk its own steps only, each once.
TEST_F(ByTargetTest, ASequenceBuiltInTheSlotsOfAKilledOneWalksItsOwnStepsOnly) {
    Sequence first = tweens.CreateSequence();
    first.Append(DOLocalMoveX(tr, 1, 0.1f)).Append(DOLocalMoveY(tr, 1, 0.1f));
    first.Append(DOScale(tr, 2.0f, 0.1f));
    first.Kill();
    std::vector<std::string> log;
    Sequence second = tweens.CreateSequence();
    second.SetTarget(thing)
        .AppendCallback([&] { log.push_back("one"); })
        .AppendInterval(0.1f)
        .AppendCallback([&] { log.push_back("two"); })
        .AppendCallback([&] { log.push_back("three"); });
    Seconds(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(second.IsActive());
}

}  // namespace
