// A fresh in-memory runtime per test, with a helper to run frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "support/test_canvas.h"

namespace EngineTest {

class RuntimeTest : public ::testing::Test {
protected:
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions o;
        o.referenceCanvas = TestSupport::kTestCanvas;
        o.quietLog = true;
        return o;
    }
    // Declared before the runtime so components may still write to it while it tears down.
    std::vector<std::string> log;
    Engine::Runtime rt{Options()};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step();
    }
};

}  // namespace EngineTest
