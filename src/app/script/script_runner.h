// Scripted play: drives a running game from a text script, one command a line (blank lines and
// lines starting with '#' are skipped). Pointer positions are reference-canvas pixels (1080 × 1920,
// origin top left); "world" forms take world positions through the battle camera. Every pointer
// command applies and then runs one frame, so the game sees each press and release. Output goes to
// `out` as one JSON document a line. A line that cannot be parsed or carried out stops the run with
// "FILE:LINE: problem" and a non-zero result.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::App {

struct ScriptHooks {
    // Centre, in reference pixels, of the first active interface element with that name.
    std::function<std::optional<Engine::Vec2>(const std::string& name)> findElement;
    // Writes a PNG of the current frame; returns an error text or empty.
    std::function<std::string(const std::filesystem::path& file)> screenshot;
    // The player record as JSON (field names as in the record).
    std::function<nlohmann::ordered_json()> printRecord;
    // Sets one member (a dotted path such as ads.rewarded.fillRate) of the data folder's service
    // settings to a JSON value; returns an error text or empty.
    std::function<std::string(const std::string& path, const std::string& value)> serviceSetting;
    // Called after each frame the script runs (e.g. to present a window while scripting).
    std::function<void()> afterFrame;
    // Why the latest save of the record did not reach the disk, empty when it did; `quit` fails
    // with it, so a run never ends as a success while its progress is lost.
    std::function<std::string()> saveProblem;
};

class ScriptRunner {
  public:
    ScriptRunner(Engine::Runtime& rt, ScriptHooks hooks, std::ostream& out);
    // Runs the whole script. Returns 0 when it ran to the end or reached `quit` (and quitting
    // saved the game), 1 on an error (reported on err).
    int Run(std::istream& script, const std::string& scriptName, std::ostream& err);
    bool quitReached() const { return quit_; }

  private:
    // Carries out one line; returns an error text, or empty on success.
    std::string Execute(const std::string& line);
    void Frames(int n);
    void PointerAt(Engine::Vec2 p, std::optional<bool> down);
    std::optional<Engine::Vec2> WorldToScreen(float x, float y, std::string& error) const;
    std::optional<Engine::Vec2> ResolveTarget(const std::string& token, std::string& error) const;

    Engine::Runtime& rt_;
    ScriptHooks hooks_;
    std::ostream& out_;
    bool quit_ = false;
};

}  // namespace Ostmere::App
