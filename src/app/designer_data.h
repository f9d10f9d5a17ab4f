// Every designer data file of the game is read and checked here, once, before the first scene
// starts. The game's own readers load their files lazily, some of them from inside timed routines
// where a failure would only be logged; reading them all up front turns broken data into a refused
// start that names the file and the place in it, in the window and headless alike.
#pragma once

namespace Engine {
class Runtime;
}

namespace Ostmere::App {

// Throws Engine::DataError on the first broken file. What the game caches for the run (enemy
// looks, maps, the reward book) stays loaded.
void CheckDesignerData(Engine::Runtime& rt);

}  // namespace Ostmere::App
