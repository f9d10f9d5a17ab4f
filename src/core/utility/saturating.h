// Integer sums for values read from the save file: a damaged or edited record may hold any
// 32-bit value in a level, wave or counter field, and the game's formulas on them must neither
// overflow nor turn a huge number into a negative one. These saturate at the int range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Pellum {

constexpr int SaturateToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// a + b, held to the int range.
constexpr int SaturatingAdd(int a, int b) {
    return SaturateToInt(static_cast<std::int64_t>(a) + b);
}

}  // namespace Pellum
