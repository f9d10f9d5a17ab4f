// The costly easing curves remembered by their input. Tweens of one length that started on frame
// boundaries ask for the same few progress values frame after frame (a crowd of monsters striking
// with the same elastic swing), and a curve gives the same bits for the same input, so a small
// table keyed by the input's bits answers most of those calls without the powers and sines.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/tween/ease.h"

namespace Engine::TweenDetail {

class EaseMemo {
  public:
    float Value(Ease ease, float t) {
        if (ease == Ease::Linear || (ease >= Ease::InQuad && ease <= Ease::InOutQuad))
            return Plain(ease, t);
        if (Cheap(ease)) return EaseValue(ease, t);
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(t);
        Entry& e = table_[SlotOf(bits, ease)];
        if (e.filled && e.bits == bits && e.ease == ease) return e.value;
        e = {bits, EaseValue(ease, t), ease, true};
        return e.value;
    }

  private:
    // The curves nearly every walk, bob and turn uses, worked out here the way EaseValue does
    // (in double, the same operations in the same order) without its call and its switch.
    static float Plain(Ease ease, float t) {
        if (!(t > 0)) return 0;
        if (t >= 1) return 1;
        const double x = t;
        switch (ease) {
            case Ease::InQuad:
                return static_cast<float>(x * x);
            case Ease::OutQuad: {
                const double u = 1 - x;
                return static_cast<float>(1 - u * u);
            }
            case Ease::InOutQuad: {
                if (x < 0.5) return static_cast<float>(2 * x * x);
                const double u = 2 - 2 * x;
                return static_cast<float>(1 - u * u / 2);
            }
            default:
                return t;  // Linear
        }
    }
    static constexpr int kBits = 9;
    struct Entry {
        std::uint32_t bits = 0;
        float value = 0;
        Ease ease = Ease::Linear;
        bool filled = false;
    };
    // Straight lines and powers cost less than a look-up.
    static bool Cheap(Ease e) {
        return e == Ease::Linear || (e >= Ease::InQuad && e <= Ease::InOutQuint);
    }
    static std::size_t SlotOf(std::uint32_t bits, Ease ease) {
        const std::uint32_t h =
            (bits ^ (bits >> 13) ^ (static_cast<std::uint32_t>(ease) << 24)) * 0x9E3779B1u;
        return h >> (32 - kBits);
    }
    std::array<Entry, std::size_t{1} << kBits> table_{};
};

}  // namespace Engine::TweenDetail
