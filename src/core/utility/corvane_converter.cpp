#include "core/utility/corvane_converter.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Corvane {

namespace {
// At least two digits, the sign in front: -5 prints as "-05".
std::string TwoDigits(std::int64_t v) {
    return fmt::format("{}{:02}", v < 0 ? "-" : "", v < 0 ? -v : v);
}
}  // namespace

std::string CorvaneConverter::SecondsToMinutes(int timer) {
    const auto minutes = static_cast<std::int64_t>(std::floor(timer / 60.0));
    const std::int64_t seconds = timer - 60 * minutes;
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace Corvane
