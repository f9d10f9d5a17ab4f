// One seeded generator per runtime, so the same script and seed replay the same run.
#pragma once

#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // [min, max): the maximum is never returned; max <= min returns min.
    int Range(int min, int max) {
        if (max <= min) return min;
        return min + static_cast<int>(engine_() % static_cast<std::uint64_t>(
                                                      static_cast<std::int64_t>(max) - min));
    }
    // [min, max]: both ends can be returned.
    float Range(float min, float max) {
        if (max <= min) return min;
        return min + (max - min) * Value01();
    }
    // [0, 1] inclusive.
    float Value01() {
        return static_cast<float>(static_cast<double>(engine_() >> 11) /
                                  static_cast<double>((std::uint64_t{1} << 53) - 1));
    }
    std::uint64_t NextU64() { return engine_(); }

private:
    std::mt19937_64 engine_;
};

}  // namespace Engine
