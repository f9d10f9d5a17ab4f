// The offsets a punch or a shake adds to the value it started from, as a pure function of the
// tween's progress: the path is a row of waypoints, vibrato per second of the duration, walked one
// segment after another (each segment with the tween's easing) and ending on zero. Shake directions
// come from a seed drawn when the tween is made, so a run with the same seed shakes the same way
// and no waypoint list has to be stored.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace Engine::TweenDetail {

struct ShakePath {
    bool punch = true;  // punch: swing out and back, shrinking; otherwise a random shake
    Vec3 strength;      // punch: the first swing; shake: the largest jolt per axis
    float duration = 0;
    int vibrato = 10;
    float shape = 1;  // punch: elasticity 0..1; shake: randomness in degrees 0..180
    bool fadeOut = true;
    std::uint64_t seed = 0;

    int Waypoints() const;
    Vec3 Waypoint(int i) const;
    Vec3 OffsetAt(float t, Ease ease) const;
};

}  // namespace Engine::TweenDetail
