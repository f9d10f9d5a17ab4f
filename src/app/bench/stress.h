// `ostmere --headless --bench`: a fixed, crowded battle drawn by the accelerated renderer with the
// frame read back each time, timed per frame (logic and drawing apart), next to a bare
// clear-and-present frame; heap allocations per frame once warm, the peak resident memory, and
// the simulation rate with drawing off. Ends with one line of JSON holding the figures.
#pragma once

#include <iosfwd>

#include "app/game_app.h"

namespace Ostmere::Bench {

// Returns 0 when the run completed (whether or not the figures meet their budgets; the JSON says),
// 1 when it could not run (no renderer, broken data).
int RunStress(App::AppOptions app, std::ostream& out, std::ostream& err);

}  // namespace Ostmere::Bench
