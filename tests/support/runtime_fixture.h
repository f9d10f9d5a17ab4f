// What every test over a runtime shares: its options, frame stepping, and a folder of the test's
// own. Engine tests lay out on the reference canvas of support/test_canvas.h; the game's fixtures
// (support/game_runtime_fixture.h) use the game's.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "support/test_canvas.h"

namespace TestSupport {

// A runtime that keeps its log to itself, on the given reference canvas.
inline Engine::RuntimeOptions QuietOptions(Engine::Vec2 canvas = kTestCanvas) {
    Engine::RuntimeOptions o;
    o.referenceCanvas = canvas;
    o.quietLog = true;
    return o;
}

inline void StepFrames(Engine::Runtime& rt, int n) {
    for (int i = 0; i < n; ++i)
        rt.Step();
}

// Frames until this much real (unscaled) time has passed, whatever the time scale.
inline void StepRealSeconds(Engine::Runtime& rt, double s) {
    const double end = rt.time().unscaledTime() + s - 1e-6;
    while (rt.time().unscaledTime() < end)
        rt.Step();
}

// An empty folder under the temporary directory, named after the running test and the process
// (CTest runs tests side by side), removed with everything in it when the fixture goes.
class TestFolder {
  public:
    explicit TestFolder(const std::string& prefix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = prefix + "-" + info->test_suite_name() + "-" + info->name() + "-" +
                           std::to_string(::getpid());
        // Names of parameterised cases carry a '/'.
        for (char& c : leaf)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A fresh in-memory runtime per test on the engine tests' canvas, with a helper to run frames.
class RuntimeTest : public ::testing::Test {
  protected:
    static Engine::RuntimeOptions Options() { return QuietOptions(); }
    // Declared before the runtime so components may still write to it while it tears down.
    std::vector<std::string> log;
    Engine::Runtime rt{Options()};
    void Frames(int n) { StepFrames(rt, n); }
};

}  // namespace TestSupport

namespace EngineTest {
using RuntimeTest = TestSupport::RuntimeTest;
}  // namespace EngineTest
