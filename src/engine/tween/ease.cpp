/*
 * Turns a tween's linear progress into eased progress and translates between curves and their
 * names. EaseValue settles the two ends and NaN itself, then passes what lies strictly between 0
 * and 1 to Evaluate, which works in double and is rounded to float once at the end. Several
 * families are one "in" curve plus its mirrors through Out and InOut; the rest are written out in
 * closed form. The name table is indexed by the enum's numeric value, so its order and the enum's
 * must stay the same for ParseEase and EaseName to agree.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr double kPiD = 3.14159265358979323846;

// Four parabolas of equal steepness, each shifted to its own low point. They join at height 1
// because n is d squared: at t = 1/d the first gives 1, and the second gives 7.5625 * (0.5/2.75)^2
// + 0.75 = 0.25 + 0.75 = 1.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// In, Out and InOut built from an "in" curve by mirroring, so each family is written once.
template <class In>
double Out(In in, double t) {
    return 1 - in(1 - t);
}
template <class In>
double InOut(In in, double t) {
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double Power(double t, int n) {
    double r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

// Computed in double so that landmarks come out exact in float (InOutSine at 1/3 is 0.25).
double Evaluate(Ease e, double t) {
    constexpr double s = kBackOvershoot;
    auto sine = [](double x) { return 1 - std::cos(x * kPiD / 2); };
    // The power alone would give 2^-10 at x = 0, hence the explicit zero.
    auto expo = [](double x) { return x <= 0 ? 0.0 : std::pow(2.0, 10 * (x - 1)); };
    // The root needs x within [0, 1], which holds because EaseValue lets nothing else through.
    auto circ = [](double x) { return 1 - std::sqrt(1 - x * x); };
    // Negative while x is below s / (s + 1), about 0.63, which is the pull back before the motion.
    auto back = [](double x) { return x * x * ((s + 1) * x - s); };
    // Period 0.3 of the unit duration, amplitude 1.
    auto elastic = [](double x) {
        if (x <= 0) return 0.0;
        if (x >= 1) return 1.0;
        constexpr double p = 0.3;
        // The quarter-period shift puts the sine at -1 when x = 1, so the negated product arrives
        // at exactly the end value 1.
        return -std::pow(2.0, 10 * (x - 1)) * std::sin((x - 1 - p / 4) * 2 * kPiD / p);
    };
    auto bounce = [](double x) { return 1 - OutBounce(1 - x); };
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return sine(t);
        case Ease::OutSine:
            return std::sin(t * kPiD / 2);
        case Ease::InOutSine:
            return -(std::cos(kPiD * t) - 1) / 2;
        case Ease::InQuad:
            return Power(t, 2);
        case Ease::OutQuad:
            return 1 - Power(1 - t, 2);
        case Ease::InOutQuad:
            return t < 0.5 ? 2 * t * t : 1 - Power(2 - 2 * t, 2) / 2;
        case Ease::InCubic:
            return Power(t, 3);
        case Ease::OutCubic:
            return 1 - Power(1 - t, 3);
        case Ease::InOutCubic:
            return t < 0.5 ? 4 * Power(t, 3) : 1 - Power(2 - 2 * t, 3) / 2;
        case Ease::InQuart:
            return Power(t, 4);
        case Ease::OutQuart:
            return 1 - Power(1 - t, 4);
        case Ease::InOutQuart:
            // The factor 8 is 2^4 / 2, the doubled input raised to the power and then halved: at t
            // = 0.25 both 8 * 0.25^4 and 0.5^4 / 2 are 0.03125. The other InOut powers follow the
            // same pattern.
            return t < 0.5 ? 8 * Power(t, 4) : 1 - Power(2 - 2 * t, 4) / 2;
        case Ease::InQuint:
            return Power(t, 5);
        case Ease::OutQuint:
            return 1 - Power(1 - t, 5);
        case Ease::InOutQuint:
            return t < 0.5 ? 16 * Power(t, 5) : 1 - Power(2 - 2 * t, 5) / 2;
        case Ease::InExpo:
            return expo(t);
        case Ease::OutExpo:
            return Out(expo, t);
        case Ease::InOutExpo:
            return InOut(expo, t);
        case Ease::InCirc:
            return circ(t);
        case Ease::OutCirc:
            return Out(circ, t);
        case Ease::InOutCirc:
            return InOut(circ, t);
        case Ease::InBack:
            return back(t);
        case Ease::OutBack:
            return Out(back, t);
        case Ease::InOutBack: {
            // Not built with InOut, because this curve uses a larger overshoot than back does.
            // Both halves still meet at 0.5: at t = 0.5, u is -1 and the result is (-1 + 2) / 2.
            constexpr double s2 = s * 1.525;
            if (t < 0.5) return Power(2 * t, 2) * ((s2 + 1) * 2 * t - s2) / 2;
            double u = 2 * t - 2;
            return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
        }
        case Ease::InElastic:
            return elastic(t);
        case Ease::OutElastic:
            return Out(elastic, t);
        case Ease::InOutElastic:
            return InOut(elastic, t);
        case Ease::InBounce:
            return bounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(bounce, t);
    }
    // Reached only by a value outside the enumerators, which then moves linearly.
    return t;
}

constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};
// Ties the length to the last enumerator but not the order, so a new curve needs the same position
// in both lists.
static_assert(static_cast<std::size_t>(Ease::InOutBounce) + 1 == kNames.size());

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also catches NaN
    if (t >= 1) return 1;
    return static_cast<float>(Evaluate(ease, t));
}

// The match is exact and case-sensitive, and the index found is the enum value itself.
std::optional<Ease> ParseEase(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run. ParseEase does not
// accept the "?" given for an unknown value.
std::string_view EaseName(Ease ease) {
    auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view{"?"};
}

}  // namespace Engine
