/*
 * Times whole frames on a steady clock, either a game frame split into its stages or a plain clear
 * with optional drawing. Both kinds end with the same read-back and present, so their totals can
 * be compared, and both overwrite the shared pixel buffer and size.
 */
#include "app/bench/frame_timer.h"

#include <chrono>

#include <SDL2/SDL.h>

#include "app/sdl/front_end.h"
#include "engine/core/runtime.h"

namespace Ostmere::Bench {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

FrameTimes FrameTimer::Frame(Engine::Runtime& rt, float realDelta) {
    const auto t0 = Clock::now();
    rt.Step(realDelta);
    const auto t1 = Clock::now();
    fe_.Draw(rt);
    const auto t2 = Clock::now();
    fe_.ReadPixels(pixels_, width_, height_);
    const auto t3 = Clock::now();
    fe_.Present();
    const auto t4 = Clock::now();
    // The present has no figure of its own: it is what the total holds beyond the other three.
    return {Ms(t0, t1), Ms(t1, t2), Ms(t2, t3), Ms(t0, t4)};
}

double FrameTimer::BareFrameMs() {
    return DrawnFrameMs([] {});
}

double FrameTimer::DrawnFrameMs(const std::function<void()>& draw) {
    const auto t0 = Clock::now();
    SDL_Renderer* r = fe_.window().renderer();
    SDL_SetRenderDrawColor(r, 20, 30, 40, 255);
    SDL_RenderClear(r);
    draw();
    fe_.ReadPixels(pixels_, width_, height_);
    fe_.Present();
    return Ms(t0, Clock::now());
}

}  // namespace Ostmere::Bench
