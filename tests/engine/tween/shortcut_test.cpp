/*
 * Tests the functions that start a tween on a transform's position, rotation or scale, including
 * punches and shakes that return to the start. Most tests start a tween on an object of the
 * fixture's runtime, step past its end and compare the transform with the expected value, often
 * exactly. Parameterised cases put the move, scale, rotate, punch and shake functions through one
 * shared check under a moved and turned parent. The replay test instead builds a separate runtime
 * for each trace, so that the random seed is the only difference.
 */
#include <cmath>
#include <vector>

#include "support/test_canvas.h"
#include "tween_fixture.h"

using namespace Engine;

namespace {

using ShortcutTest = TweenTest::TweenTest;

TEST_F(ShortcutTest, MovesInWorldAndLocalSpace) {
    auto& parent = rt.CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    auto& child = rt.CreateObject("child", &parent);
    // World x 12 under a parent at x 10 leaves local x 2, which tells the two spaces apart.
    DOMove(child.transform(), {12, 3, 0}, 0.2f);
    DOLocalMoveY(tr, -2, 0.2f);
    Seconds(0.25f);
    EXPECT_NEAR(child.transform().localPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(child.transform().position().y, 3.0f, 1e-5f);
    EXPECT_EQ(tr.localPosition(), Vec3(0, -2, 0));

    // Moving one world axis must keep the other, so y stays at 3.
    DOMoveX(child.transform(), 0, 0.2f);
    Seconds(0.25f);
    EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child.transform().position().y, 3.0f, 1e-5f);
}

// From 350 to 10 the short way is 20 degrees forward. The stored angle is not wrapped, so it ends
// at 370.
TEST_F(ShortcutTest, RotationTakesTheShortWayUnlessToldOtherwise) {
    tr.SetLocalEulerAngles({0, 0, 350});
    std::vector<float> path;
    Transform* p = &tr;
    DOLocalRotate(tr, {0, 0, 10}, 0.2f).SetEase(Ease::Linear).OnUpdate([p, &path] {
        path.push_back(p->localEulerAngles().z);
    });
    Seconds(0.25f);
    // The long way would run down from 350 towards 10 and fall below this bound.
    for (float z : path)
        EXPECT_GE(z, 349.9f);
    EXPECT_NEAR(tr.localEulerAngles().z, 370.0f, 1e-3f);  // the same angle as 10

    tr.SetLocalEulerAngles({0, 0, 0});
    // FastBeyond360 keeps both full turns. The short way from 0 to 720 is no turn at all.
    DOLocalRotate(tr, {0, 0, 720}, 0.2f, RotateMode::FastBeyond360);
    Seconds(0.25f);
    EXPECT_EQ(tr.localEulerAngles().z, 720.0f);
}

// The short way is the library's angle difference to the bit, for turns within a circle and for
// those of a circle and more, whose difference goes through the remainder.
TEST_F(ShortcutTest, TheShortWayEndsWhereTheAngleDifferenceSays) {
    // Pairs of start and target angle. In {10, 370} the difference is a whole circle, so the angle
    // has to stay at 10.
    const float turns[][2] = {{350, 10},       {0, 90},   {0, 180},  {0, -180}, {10, 370},
                              {0, 359.99f},    {0, -360}, {720, 0},  {0, 540},  {-725.5f, 3},
                              {0.1f, -179.9f}, {0, 1e9f}, {-0.0f, 0}};
    for (const auto& turn : turns) {
        tr.SetLocalEulerAngles({0, 0, turn[0]});
        // Complete jumps to the end value, so no frames need to run.
        DOLocalRotate(tr, {0, 0, turn[1]}, 0.2f).Complete();
        EXPECT_EQ(tr.localEulerAngles().z, turn[0] + Mathf::DeltaAngle(turn[0], turn[1]))
            << turn[0] << " to " << turn[1];
    }
}

// Every shortcut drives its own property and no other. Under a moved and turned parent world and
// local values differ, so a shortcut that read or wrote the wrong one would show: half way through
// a linear tween the property stands half way, and the other groups of properties never move.
enum class Group { Position, Scale, Angles };

// One row of the table: start launches a tween of 1 s, read fetches the single number that is
// checked, and group names the property allowed to change. end is not used when returns is set.
struct DriveCase {
    const char* name;
    Tween (*start)(Transform&);
    float (*read)(const Transform&);
    Group group;
    float end;
    bool returns = false;  // a punch or shake: ends where it started
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DriveCase. Without it a failing case is printed as raw bytes.
void PrintTo(const DriveCase& c, std::ostream* os) {
    *os << c.name;
}

class DriveTest : public TweenTest::TweenTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveTest, DrivesItsOwnPropertyOnly) {
    const DriveCase& c = GetParam();
    auto& parent = rt.CreateObject("parent");
    parent.transform().SetLocalPosition({10, 20, 0});
    // The child's local angle of 4 becomes 34 in world space, so the rotate cases start from
    // different values.
    parent.transform().SetLocalEulerAngles({0, 0, 30});
    Transform& t = rt.CreateObject("child", &parent).transform();
    t.SetLocalPosition({1, 2, 0});
    t.SetLocalScale({1.5f, 1.5f, 1});
    t.SetLocalEulerAngles({0, 0, 4});
    // Copies taken before the tween starts, to compare exactly with the state after it.
    const Vec3 pos = t.localPosition(), scale = t.localScale(), angles = t.localEulerAngles();
    const float from = c.read(t);

    c.start(t).SetEase(Ease::Linear);
    Seconds(0.5f);
    // A punch or shake has no midpoint to predict, so it only has to be away from its start. The
    // others stand at the mean of start and end: LocalMoveX goes from 1 to 5 and reads 3.
    if (c.returns) {
        EXPECT_NE(c.read(t), from);
    } else {
        EXPECT_NEAR(c.read(t), (from + c.end) / 2, 1e-3f);
    }
    // 63 frames in total, three more than the tween needs.
    Seconds(0.55f);
    EXPECT_NEAR(c.read(t), c.returns ? from : c.end, 1e-4f);
    // The check is per group, not per axis: under a turned parent, a move along world x alone
    // changes both local x and local y.
    if (c.group != Group::Position) {
        EXPECT_EQ(t.localPosition(), pos);
    }
    if (c.group != Group::Scale) {
        EXPECT_EQ(t.localScale(), scale);
    }
    if (c.group != Group::Angles) {
        EXPECT_EQ(t.localEulerAngles(), angles);
    }
}

// The readers are plain functions so that their addresses fit DriveCase::read. World and local
// versions return different numbers under the turned parent.
float WorldX(const Transform& t) {
    return t.position().x;
}
float WorldY(const Transform& t) {
    return t.position().y;
}
float LocalX(const Transform& t) {
    return t.localPosition().x;
}
float LocalY(const Transform& t) {
    return t.localPosition().y;
}
float ScaleX(const Transform& t) {
    return t.localScale().x;
}
float WorldAngle(const Transform& t) {
    return t.eulerAngles().z;
}
float LocalAngle(const Transform& t) {
    return t.localEulerAngles().z;
}

// The lambdas capture nothing, which lets them convert to the function pointer in DriveCase. Each
// row pairs a starter with the reader for the same space; a mismatched pair would compare a local
// value with a world target.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, DriveTest,
    ::testing::Values(DriveCase{"Move",
                                [](Transform& t) {
                                    // Only y is read for this row, so the target x of 7 is not
                                    // checked.
                                    return DOMove(t, {7, 8, 0}, 1);
                                },
                                WorldY, Group::Position, 8},
                      DriveCase{"MoveX", [](Transform& t) { return DOMoveX(t, 7, 1); }, WorldX,
                                Group::Position, 7},
                      DriveCase{"MoveY", [](Transform& t) { return DOMoveY(t, 8, 1); }, WorldY,
                                Group::Position, 8},
                      DriveCase{"LocalMove",
                                [](Transform& t) {
                                    return DOLocalMove(t, {5, 6, 0}, 1);
                                },
                                LocalX, Group::Position, 5},
                      DriveCase{"LocalMoveX", [](Transform& t) { return DOLocalMoveX(t, 5, 1); },
                                LocalX, Group::Position, 5},
                      DriveCase{"LocalMoveY", [](Transform& t) { return DOLocalMoveY(t, 6, 1); },
                                LocalY, Group::Position, 6},
                      DriveCase{"Scale", [](Transform& t) { return DOScale(t, 0.5f, 1); }, ScaleX,
                                Group::Scale, 0.5f},
                      DriveCase{"Rotate",
                                [](Transform& t) {
                                    // From world angle 34 to 80, with 57 at the midpoint. The turn
                                    // is below 180 degrees, so the short way ends on 80 itself and
                                    // not a circle away from it.
                                    return DORotate(t, {0, 0, 80}, 1);
                                },
                                WorldAngle, Group::Angles, 80},
                      DriveCase{"LocalRotate",
                                [](Transform& t) {
                                    return DOLocalRotate(t, {0, 0, 60}, 1);
                                },
                                LocalAngle, Group::Angles, 60},
                      DriveCase{"PunchPosition",
                                [](Transform& t) {
                                    // Local x starts at 1 and must come back to 1; the 0 in the
                                    // end field is ignored because returns is true.
                                    return DOPunchPosition(t, {0.5f, 0, 0}, 1, 3);
                                },
                                LocalX, Group::Position, 0, true},
                      DriveCase{"PunchRotation",
                                [](Transform& t) {
                                    return DOPunchRotation(t, {0, 0, 20}, 1, 3);
                                },
                                LocalAngle, Group::Angles, 0, true},
                      DriveCase{"PunchScale",
                                [](Transform& t) {
                                    return DOPunchScale(t, {0.3f, 0, 0}, 1, 3);
                                },
                                ScaleX, Group::Scale, 0, true},
                      DriveCase{"ShakePosition",
                                [](Transform& t) {
                                    // Shakes take the duration before the strength, the reverse of
                                    // the punches.
                                    return DOShakePosition(t, 1, Vec3{0.5f, 0, 0}, 3);
                                },
                                LocalX, Group::Position, 0, true},
                      DriveCase{"ShakeRotation",
                                [](Transform& t) {
                                    return DOShakeRotation(t, 1, Vec3{0, 0, 20}, 3);
                                },
                                LocalAngle, Group::Angles, 0, true},
                      DriveCase{"ShakeScale",
                                [](Transform& t) {
                                    return DOShakeScale(t, 1, Vec3{0.3f, 0, 0}, 3);
                                },
                                ScaleX, Group::Scale, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// punch chooses between DOPunchPosition and DOShakePosition; both then have to pass the same
// checks.
struct JoltCase {
    const char* name;
    bool punch;
};

class JoltTest : public TweenTest::TweenTest, public ::testing::WithParamInterface<JoltCase> {};

TEST_P(JoltTest, MovesAwayAndEndsExactlyOnTheStart) {
    const Vec3 start{1, 2, 0};
    tr.SetLocalPosition(start);
    float furthest = 0;
    int signChanges = 0;
    float lastX = 0;
    Transform* p = &tr;
    Tween t = GetParam().punch ? DOPunchPosition(tr, {0.5f, 0, 0}, 0.5f, 10, 1)
                               : DOShakePosition(tr, 0.5f, Vec3{0.5f, 0, 0}, 10, 10);
    // The locals are captured by reference, which holds because the tween ends inside this test,
    // before they go out of scope.
    t.OnUpdate([&, p] {
        float dx = p->localPosition().x - start.x;
        furthest = std::max(furthest, std::fabs(dx));
        // A negative product means that x is now on the other side of the start than at the last
        // nonzero offset. The initial 0 keeps the first frame from counting.
        if (dx * lastX < 0) ++signChanges;
        // Zero offsets are not stored, so offsets of 0.2, 0, -0.1 still count as one change.
        // Storing the 0 would hide it.
        if (dx != 0) lastX = dx;
    });
    Seconds(0.55f);
    // Exact equality, because any rest left behind would add up over repeated jolts.
    EXPECT_EQ(tr.localPosition(), start);
    EXPECT_GT(furthest, 0.2f);
    // The offset may reach the strength of 0.5 but not pass it; the small excess allows for
    // rounding.
    EXPECT_LE(furthest, 0.5001f);
    EXPECT_GE(signChanges, 2);  // it vibrates, not just goes out and back
}

INSTANTIATE_TEST_SUITE_P(Kinds, JoltTest,
                         ::testing::Values(JoltCase{"punch", true}, JoltCase{"shake", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Strength is given for z only, so x and y must stay exactly zero in every frame, not merely
// small.
TEST_F(ShortcutTest, ShakeAboutOneAxisStaysOnThatAxis) {
    Transform* p = &tr;
    float maxOther = 0, maxZ = 0;
    DOShakeRotation(tr, 0.3f, Vec3{0, 0, 25}, 5, 1).OnUpdate([&, p] {
        Vec3 e = p->localEulerAngles();
        maxOther = std::max({maxOther, std::fabs(e.x), std::fabs(e.y)});
        maxZ = std::max(maxZ, std::fabs(e.z));
    });
    Seconds(0.35f);
    EXPECT_EQ(maxOther, 0.0f);
    EXPECT_GT(maxZ, 10.0f);  // low randomness: full swings
    EXPECT_EQ(tr.localEulerAngles(), Vec3(0, 0, 0));
}

// Plays one shake in a runtime of its own and returns the position after each of 30 steps. A fresh
// runtime makes the random numbers start from the given seed, untouched by an earlier trace.
std::vector<Vec3> ShakeTrace(std::uint64_t seed) {
    RuntimeOptions o;
    o.referenceCanvas = TestSupport::kTestCanvas;
    o.quietLog = true;
    o.seed = seed;
    Runtime rt(o);
    Transform& t = rt.CreateObject("t").transform();
    std::vector<Vec3> trace;
    DOShakePosition(t, 0.5f, 1.0f);
    for (int i = 0; i < 30; ++i) {
        rt.Step();
        trace.push_back(t.localPosition());
    }
    return trace;
}

TEST(ShakeReplay, TheSameSeedShakesTheSameWay) {
    EXPECT_EQ(ShakeTrace(7), ShakeTrace(7));
    // Without this, a shake that ignored the seed would pass the check above.
    EXPECT_NE(ShakeTrace(7), ShakeTrace(8));
}

// The punch is added to the current scale, so it must return to 2 and not to 1.
TEST_F(ShortcutTest, PunchScaleSpringsBackToItsScale) {
    tr.SetLocalScale({2, 2, 2});
    DOPunchScale(tr, {0.2f, 0.2f, 0.2f}, 0.3f, 7, 1);
    // Three of the punch's 18 frames, early enough to catch the scale away from its start.
    Frames(3);
    EXPECT_NE(tr.localScale(), Vec3(2, 2, 2));
    Seconds(0.3f);
    EXPECT_EQ(tr.localScale(), Vec3(2, 2, 2));
}

}  // namespace
