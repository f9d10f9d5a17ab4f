#include "engine/tween/shake_path.h"

#include <algorithm>
#include <cmath>

namespace Engine::TweenDetail {

namespace {

// A well-mixed number in [-1, 1] for waypoint k of a seed.
float Noise(std::uint64_t seed, std::uint64_t k) {
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ull * (k + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<float>(static_cast<double>(z >> 11) / 4503599627370496.0 - 1.0);
}

}  // namespace

int ShakePath::Waypoints() const {
    float n = static_cast<float>(std::max(vibrato, 1)) * duration;
    return std::clamp(static_cast<int>(n), 2, 10000);
}

Vec3 ShakePath::Waypoint(int i) const {
    const int n = Waypoints();
    if (i >= n - 1) return {};
    if (punch) {
        // Out along the punch, then back and forth on the same line, shrinking to nothing.
        float size = strength.Length();
        if (size <= 0) return {};
        Vec3 dir = strength / size;
        float left = size - size / static_cast<float>(n) * static_cast<float>(i);
        if (i == 0) return strength;
        return (i % 2 == 1) ? dir * (-left * shape) : dir * left;
    }
    // Each jolt turns back by half a turn, give or take the randomness; x and y share one angle
    // (a random line in the plane), z has its own so a shake about z alone swings fully.
    const float fade = fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
    const auto k = static_cast<std::uint64_t>(i);
    const float first = (Noise(seed, 0) + 1) * 180.0f;
    const float turn = 180.0f * static_cast<float>(i);
    const float a = (first + turn + Noise(seed, 2 * k + 1) * shape) * kDeg2Rad;
    const float b = (turn + Noise(seed, 2 * k + 2) * shape) * kDeg2Rad;
    return Vec3{std::cos(a) * strength.x, std::sin(a) * strength.y, std::cos(b) * strength.z} *
           fade;
}

Vec3 ShakePath::OffsetAt(float t, Ease ease) const {
    if (t <= 0) return {};
    if (t >= 1) return {};
    const int n = Waypoints();
    const float pos = t * static_cast<float>(n);
    const int seg = std::min(static_cast<int>(pos), n - 1);
    const Vec3 from = seg == 0 ? Vec3{} : Waypoint(seg - 1);
    const Vec3 to = Waypoint(seg);
    return Vec3::Lerp(from, to, EaseValue(ease, pos - static_cast<float>(seg)));
}

}  // namespace Engine::TweenDetail
