// The windowed game loop: events, one runtime step on the real frame time, drawing, presenting,
// until the window is closed or the game asks to quit. Vsync paces it; without vsync it sleeps to
// the runtime's target frame rate.
#pragma once

#include <chrono>

namespace Engine {
class Runtime;
}

namespace Ostmere::App {

class FrontEnd;

// Returns when the window was closed (the runtime has heard OnApplicationQuit) or the runtime
// requested quit. Returns the number of frames run. The log gets the time from `startedAt` to the
// first frame on screen, the wait a player sees between starting the game and the splash.
long RunWindowLoop(Engine::Runtime& rt, FrontEnd& frontEnd,
                   std::chrono::steady_clock::time_point startedAt);

}  // namespace Ostmere::App
