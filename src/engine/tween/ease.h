// Easing curves: map the linear progress of a tween (0..1) to the eased progress. The set and the
// names are the standard ones the game's animations ask for; OutQuad is what a tween uses when no
// easing is named.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the Back curves pull back before (or shoot past after) the motion.
constexpr double kBackOvershoot = 1.70158;

// The eased progress at t. 0 and 1 map exactly onto 0 and 1; Back and Elastic leave [0, 1] in
// between. t outside [0, 1] is clamped.
float EaseValue(Ease ease, float t);

// "OutBack" -> Ease::OutBack, for designer data; nothing for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace Engine
