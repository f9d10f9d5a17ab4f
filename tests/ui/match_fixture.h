// A bare runtime with a game manager holding an in-memory record, for the gameplay screen's
// pieces on their own.
#pragma once

#include "support/game_runtime_fixture.h"

namespace MatchTest {

class MatchFixture : public TestSupport::GameRuntimeTest {
  protected:
    MatchFixture() {
        StartRuntime();
        AddRecordKeeper();
        rt->Step();
    }

    // Frames until this much real time has passed.
    void Seconds(double s) { RealSeconds(s); }
};

}  // namespace MatchTest
