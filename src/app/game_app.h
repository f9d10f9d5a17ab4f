// Building and running a whole game: the runtime with its scenes, headless (scripted) or windowed.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/runtime.h"

namespace Ostmere::App {

struct AppOptions {
    std::filesystem::path dataFolder;  // empty: the default per-user folder
    std::filesystem::path
        resourceRoot;  // empty: found next to the executable or in the source tree
    std::uint64_t seed = 1;
    bool headless = false;
    bool quietLog = false;
    std::string firstScene = "Startup";
    // The identifier of the reminder whose tap started the game, if one did.
    std::optional<int> fromReminder;
    // When the process started its work; the window logs the time to its first frame from here.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// A runtime with the game's scenes registered and the first scene on its way. Throws
// Engine::DataError when designer data is broken.
std::unique_ptr<Engine::Runtime> CreateGame(const AppOptions& options);

// Runs a script against a headless game; returns the process exit code.
int RunHeadless(const AppOptions& options, const std::string& scriptPath);

// Opens the window and plays until closed; returns the process exit code.
int RunWindowed(const AppOptions& options);

}  // namespace Ostmere::App
