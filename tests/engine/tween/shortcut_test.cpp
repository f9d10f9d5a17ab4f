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
    DOMove(child.transform(), {12, 3, 0}, 0.2f);
    DOLocalMoveY(tr, -2, 0.2f);
    Seconds(0.25f);
    EXPECT_NEAR(child.transform().localPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(child.transform().position().y, 3.0f, 1e-5f);
    EXPECT_EQ(tr.localPosition(), Vec3(0, -2, 0));

    DOMoveX(child.transform(), 0, 0.2f);
    Seconds(0.25f);
    EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child.transform().position().y, 3.0f, 1e-5f);
}

TEST_F(ShortcutTest, RotationTakesTheShortWayUnlessToldOtherwise) {
    tr.SetLocalEulerAngles({0, 0, 350});
    std::vector<float> path;
    Transform* p = &tr;
    DOLocalRotate(tr, {0, 0, 10}, 0.2f).SetEase(Ease::Linear).OnUpdate([p, &path] {
        path.push_back(p->localEulerAngles().z);
    });
    Seconds(0.25f);
    for (float z : path)
        EXPECT_GE(z, 349.9f);
    EXPECT_NEAR(tr.localEulerAngles().z, 370.0f, 1e-3f);  // the same angle as 10

    tr.SetLocalEulerAngles({0, 0, 0});
    DOLocalRotate(tr, {0, 0, 720}, 0.2f, RotateMode::FastBeyond360);
    Seconds(0.25f);
    EXPECT_EQ(tr.localEulerAngles().z, 720.0f);
}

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
    t.OnUpdate([&, p] {
        float dx = p->localPosition().x - start.x;
        furthest = std::max(furthest, std::fabs(dx));
        if (dx * lastX < 0) ++signChanges;
        if (dx != 0) lastX = dx;
    });
    Seconds(0.55f);
    EXPECT_EQ(tr.localPosition(), start);
    EXPECT_GT(furthest, 0.2f);
    EXPECT_LE(furthest, 0.5001f);
    EXPECT_GE(signChanges, 2);  // it vibrates, not just goes out and back
}

INSTANTIATE_TEST_SUITE_P(Kinds, JoltTest,
                         ::testing::Values(JoltCase{"punch", true}, JoltCase{"shake", false}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    EXPECT_NE(ShakeTrace(7), ShakeTrace(8));
}

TEST_F(ShortcutTest, PunchScaleSpringsBackToItsScale) {
    tr.SetLocalScale({2, 2, 2});
    DOPunchScale(tr, {0.2f, 0.2f, 0.2f}, 0.3f, 7, 1);
    Frames(3);
    EXPECT_NE(tr.localScale(), Vec3(2, 2, 2));
    Seconds(0.3f);
    EXPECT_EQ(tr.localScale(), Vec3(2, 2, 2));
}

}  // namespace
