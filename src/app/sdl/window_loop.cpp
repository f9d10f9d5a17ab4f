#include "app/sdl/window_loop.h"

#include <SDL2/SDL.h>

#include "app/sdl/front_end.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Ostmere::App {

long RunWindowLoop(Engine::Runtime& rt, FrontEnd& fe,
                   std::chrono::steady_clock::time_point startedAt) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    long frames = 0;
    while (!fe.closeRequested() && !rt.quitRequested()) {
        fe.PumpEvents(rt);
        if (fe.closeRequested()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        // The clock caps a long stall itself; a zero delta on the first frame is harmless.
        const float dt =
            static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
        last = now;
        rt.Step(dt);
        fe.Draw(rt);
        fe.Present();
        if (++frames == 1) {
            const auto waited = std::chrono::steady_clock::now() - startedAt;
            Engine::LogInfo("window: first frame on screen {} ms after the start",
                            std::chrono::duration_cast<std::chrono::milliseconds>(waited).count());
        }
        const int fps = rt.time().targetFrameRate();
        if (fps > 0) {
            // Vsync usually did the waiting already; this only keeps an unsynced display from
            // spinning a core.
            const double budget = 1.0 / fps;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < budget - 0.002) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    return frames;
}

}  // namespace Ostmere::App
