#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/tween/ease.h"
#include "engine/tween/ease_memo.h"

using namespace Engine;

namespace {

constexpr Ease kAll[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,    Ease::InOutSine,
                         Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,
                         Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
                         Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,   Ease::InOutQuint,
                         Ease::InExpo,     Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
                         Ease::OutCirc,    Ease::InOutCirc,  Ease::InBack,     Ease::OutBack,
                         Ease::InOutBack,  Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
                         Ease::InBounce,   Ease::OutBounce,  Ease::InOutBounce};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousAtTheMiddle) {
    for (Ease e : kAll) {
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_EQ(EaseValue(e, 0), 0.0f);
        EXPECT_EQ(EaseValue(e, 1), 1.0f);
        // Out of range input is clamped, not extrapolated.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 2.0f), 1.0f);
        // The InOut halves meet (a wrong mirror shows as a jump here).
        EXPECT_NEAR(EaseValue(e, 0.499999f), EaseValue(e, 0.500001f), 0.01f);
        // Near the ends the curve is near the ends.
        EXPECT_NEAR(EaseValue(e, 0.000001f), 0.0f, 0.01f);
        EXPECT_NEAR(EaseValue(e, 0.999999f), 1.0f, 0.01f);
    }
}

// The memo stands in for the curves on every tween step, and a blow lands when its tween ends: it
// must give the curve's very bits, also when inputs of several curves share its table's slots.
TEST(Ease, TheMemoGivesEveryCurvesOwnBits) {
    TweenDetail::EaseMemo memo;
    auto same = [&](Ease e, float t) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(memo.Value(e, t)),
                  std::bit_cast<std::uint32_t>(EaseValue(e, t)))
            << EaseName(e) << " at " << t;
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i <= 3000; ++i)
            for (Ease e : kAll)
                same(e, static_cast<float>(i) / 3000.0f);
    // Inputs outside the unit range, and the two sides of the in-out curves' middle.
    const float odd[] = {-0.0f,
                         -0.25f,
                         1.5f,
                         std::nextafter(1.0f, 0.0f),
                         std::nextafter(0.5f, 0.0f),
                         std::nextafter(0.5f, 1.0f),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    for (float t : odd)
        for (Ease e : kAll)
            same(e, t);
}

TEST(Ease, Landmarks) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InOutSine, 1.0f / 3.0f, 0.25f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InSine, 0.5f, 1 - std::cos(3.14159265f / 4)},
        {Ease::OutExpo, 0.5f, 1 - 1.0f / 32},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f);
    }
    // Exactly, not nearly: the board's hint pulse is timed on this point.
    EXPECT_EQ(EaseValue(Ease::InOutSine, 1.0f / 3.0f), 0.25f);
}

TEST(Ease, BackAndElasticLeaveTheRangeBounceDoesNot) {
    float maxOutBack = 0, minInBack = 0, maxOutElastic = 0, minBounce = 1, maxBounce = 0;
    for (int i = 1; i < 1000; ++i) {
        float t = i / 1000.0f;
        maxOutBack = std::max(maxOutBack, EaseValue(Ease::OutBack, t));
        minInBack = std::min(minInBack, EaseValue(Ease::InBack, t));
        maxOutElastic = std::max(maxOutElastic, EaseValue(Ease::OutElastic, t));
        minBounce = std::min(minBounce, EaseValue(Ease::OutBounce, t));
        maxBounce = std::max(maxBounce, EaseValue(Ease::OutBounce, t));
    }
    // With the standard overshoot of 1.70158 the Back curves go about 10 % past their ends.
    EXPECT_NEAR(maxOutBack, 1.1f, 0.005f);
    EXPECT_NEAR(minInBack, -0.1f, 0.005f);
    EXPECT_GT(maxOutElastic, 1.2f);
    EXPECT_GE(minBounce, 0.0f);
    EXPECT_LE(maxBounce, 1.0f);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    for (Ease e : kAll)
        EXPECT_EQ(ParseEase(EaseName(e)), e);
    EXPECT_FALSE(ParseEase("outback").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
    EXPECT_FALSE(ParseEase("Flash").has_value());
}

}  // namespace
