// The runtime's clocks. Game time advances by real delta × time scale; real time ignores the time
// scale. A frame's real delta is capped so that a stall (a dragged window, a breakpoint) never lets
// the battle jump ahead by seconds in one frame.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Engine {

class Clock {
public:
    static constexpr float kHeadlessStep = 1.0f / 60.0f;
    static constexpr float kMaxDelta = 1.0f / 3.0f;

    double time() const { return time_; }                  // game seconds since start
    double unscaledTime() const { return unscaledTime_; }  // real seconds since start
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = std::max(0.0f, s); }
    std::uint64_t frameCount() const { return frame_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    void Advance(float realDelta) {
        realDelta = std::clamp(realDelta, 0.0f, kMaxDelta);
        unscaledDelta_ = realDelta;
        deltaTime_ = realDelta * timeScale_;
        unscaledTime_ += realDelta;
        time_ += deltaTime_;
        ++frame_;
    }

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDelta_ = 0;
    float timeScale_ = 1;
    std::uint64_t frame_ = 0;
    int targetFrameRate_ = 60;
};

}  // namespace Engine
