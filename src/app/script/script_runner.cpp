/*
 * Plays a text script against the runtime, one command per line, stopping at the first line that
 * fails. Run reads the lines and hands each to Execute, which splits it into words, checks them,
 * acts, and returns an empty string on success or the message Run reports. Time advances through
 * Frames, which the frame, wait and pointer commands share; the other commands act between frames.
 * Quitting sets quit_, which ends both the frame loop and the reading of lines. Element lookup,
 * the player record, service settings and screenshots come in as optional hooks, tested before
 * use.
 */
#include "app/script/script_runner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace Ostmere::App {

namespace {

// What separates words, and what a blank line holds: the C locale's white space, so a form feed,
// vertical tab or stray carriage return splits and blanks alike.
constexpr std::string_view kSpace = " \t\n\v\f\r";

// Yields no empty words: runs of white space count as one separator, and a blank line gives an
// empty list.
std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string> words;
    std::size_t pos = line.find_first_not_of(kSpace);
    while (pos != std::string_view::npos) {
        std::size_t end = line.find_first_of(kSpace, pos);
        // The last word has no separator after it, so end is npos and substr takes everything that
        // is left.
        words.emplace_back(line.substr(pos, end == std::string_view::npos ? end : end - pos));
        pos = end == std::string_view::npos ? end : line.find_first_not_of(kSpace, end);
    }
    return words;
}

// The line after its first `n` words, without the white space around it ("" when nothing is left).
std::string RestAfterWords(std::string_view line, std::size_t n) {
    // Each round of the loop skips one word and the space behind it. With n = 3, "pref k string  a
    // b " leaves "a  b": the inner spaces stay, the outer ones go.
    std::size_t pos = line.find_first_not_of(kSpace);
    for (std::size_t i = 0; i < n && pos != std::string_view::npos; ++i) {
        pos = line.find_first_of(kSpace, pos);
        if (pos != std::string_view::npos) pos = line.find_first_not_of(kSpace, pos);
    }
    if (pos == std::string_view::npos) return {};
    // pos stands on a character that isn't white space, so the backward search always finds one
    // and the length is at least 1.
    return std::string(line.substr(pos, line.find_last_not_of(kSpace) + 1 - pos));
}

// The whole word must be a number: "1.5x" stops short of the end and fails. from_chars accepts
// "inf" and "nan", hence the isfinite test. out may have been written even on failure, so use it
// only after true.
bool ParseFloat(const std::string& s, float& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc{} && r.ptr == e && std::isfinite(out);
}

// Parses into 64 bits so that callers can check their own narrower range: 3000000000 parses here
// and is then turned down by the 32-bit check of pref.
bool ParseInt(const std::string& s, long long& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc{} && r.ptr == e;
}

// Moves between press and release. A drag takes 12 frames: one for the press, ten for the moves,
// one for the release.
constexpr int kDragSteps = 10;

}  // namespace

// The runtime and the output stream are held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(Engine::Runtime& rt, ScriptHooks hooks, std::ostream& out)
    : rt_(rt), hooks_(std::move(hooks)), out_(out) {}

int ScriptRunner::Run(std::istream& script, const std::string& scriptName, std::ostream& err) {
    std::string line;
    int number = 0;
    while (!quit_ && std::getline(script, line)) {
        // Blank and comment lines count too, so the reported number matches the script as an
        // editor shows it.
        ++number;
        auto first = line.find_first_not_of(kSpace);
        // A '#' opens a comment only as the first visible character; in "frames 5 # x" it is an
        // extra word and the command fails.
        if (first == std::string::npos || line[first] == '#') continue;
        std::string problem = Execute(line);
        if (!problem.empty()) {
            err << scriptName << ":" << number << ": " << problem << "\n";
            return 1;
        }
    }
    return 0;
}

void ScriptRunner::Frames(int n) {
    for (int i = 0; i < n && !quit_; ++i) {
        rt_.Step(Engine::Clock::kHeadlessStep);
        // The game quit by itself (a dialog's quit button): the run ends as at `quit`.
        if (rt_.quitRequested()) quit_ = true;
        // Also called after the frame in which the game quit, so the hook sees that last frame.
        if (hooks_.afterFrame) hooks_.afterFrame();
    }
}

// Puts the pointer at a screen position and runs one frame, so the game sees each pointer state
// separately. An empty down leaves the button and touch count as they were, which is how a move
// keeps a press held.
void ScriptRunner::PointerAt(Engine::Vec2 p, std::optional<bool> down) {
    auto& input = rt_.Get<Engine::Input>();
    input.SetPointerPosition(p);
    if (down) {
        input.SetPointerDown(*down);
        input.SetTouchCount(*down ? 1 : 0);
    }
    Frames(1);
}

// The world point is taken at z = 0 and mapped by the camera as it stands now; a pixel computed
// earlier does not follow later camera movement.
std::optional<Engine::Vec2> ScriptRunner::WorldToScreen(float x, float y,
                                                        std::string& error) const {
    Engine::Camera* cam = Engine::MainCamera(rt_);
    if (!cam) {
        error = "no battle camera to map a world position";
        return std::nullopt;
    }
    return cam->WorldToScreenPoint({x, y, 0});
}

std::optional<Engine::Vec2> ScriptRunner::ResolveTarget(const std::string& token,
                                                        std::string& error) const {
    // "@3,-2.5" gives x = 3 and y = -2.5. It must be one word, since a space after the comma would
    // split it, and "@1,2,3" fails because "2,3" is not a number.
    if (!token.empty() && token[0] == '@') {
        auto comma = token.find(',');
        float x = 0, y = 0;
        if (comma == std::string::npos || !ParseFloat(token.substr(1, comma - 1), x) ||
            !ParseFloat(token.substr(comma + 1), y)) {
            error = fmt::format("'{}' is not a world position @X,Y", token);
            return std::nullopt;
        }
        return WorldToScreen(x, y, error);
    }
    if (!hooks_.findElement) {
        error = "this run has no interface to find elements in";
        return std::nullopt;
    }
    auto p = hooks_.findElement(token);
    if (!p) error = fmt::format("no active interface element named '{}'", token);
    return p;
}

std::string ScriptRunner::Execute(const std::string& line) {
    auto w = Split(line);
    if (w.empty()) return {};
    const std::string& cmd = w[0];
    // Counts the command word itself, so need(2) means one argument.
    auto need = [&](std::size_t n) { return w.size() == n; };
    auto usage = [&](const char* shape) { return fmt::format("usage: {}", shape); };

    if (cmd == "frames") {
        long long n = 0;
        // The upper limit keeps the cast to int below within range.
        if (!need(2) || !ParseInt(w[1], n) || n < 0 || n > 100'000'000)
            return usage("frames N (0 or more)");
        Frames(static_cast<int>(n));
        return {};
    }
    if (cmd == "wait") {
        float s = 0;
        if (!need(2) || !ParseFloat(w[1], s) || s < 0 || s > 1e7f) return usage("wait SECONDS");
        // Frames of 1/60 s until at least S seconds of real time have passed.
        Frames(static_cast<int>(std::ceil(s * 60.0 - 1e-6)));
        return {};
    }
    if (cmd == "down" || cmd == "move" || cmd == "up") {
        float x = 0, y = 0;
        if (!need(3) || !ParseFloat(w[1], x) || !ParseFloat(w[2], y))
            return usage("down|move|up X Y");
        std::optional<bool> down;
        if (cmd == "down") down = true;
        if (cmd == "up") down = false;
        PointerAt({x, y}, down);
        return {};
    }
    if (cmd == "world") {
        if (w.size() >= 2 && w[1] == "drag") {
            float v[4];
            if (w.size() != 6) return usage("world drag X1 Y1 X2 Y2");
            for (int i = 0; i < 4; ++i)
                if (!ParseFloat(w[2 + i], v[i])) return usage("world drag X1 Y1 X2 Y2");
            std::string e;
            // Both ends are mapped before the press, so a camera that moves during the drag does
            // not shift the path.
            auto a = WorldToScreen(v[0], v[1], e);
            auto b = WorldToScreen(v[2], v[3], e);
            if (!a || !b) return e;
            PointerAt(*a, true);
            // The cast makes this a float division; in integers every step but the last would be
            // 0. From x = 100 to 200 the moves land on 110, 120 and so on up to 200.
            for (int i = 1; i <= kDragSteps; ++i)
                PointerAt(*a + (*b - *a) * (static_cast<float>(i) / kDragSteps), std::nullopt);
            PointerAt(*b, false);
            return {};
        }
        float x = 0, y = 0;
        if (w.size() != 4 || (w[1] != "down" && w[1] != "move" && w[1] != "up") ||
            !ParseFloat(w[2], x) || !ParseFloat(w[3], y))
            return usage("world down|move|up X Y");
        std::string e;
        auto p = WorldToScreen(x, y, e);
        if (!p) return e;
        std::optional<bool> down;
        if (w[1] == "down") down = true;
        if (w[1] == "up") down = false;
        PointerAt(*p, down);
        return {};
    }
    if (cmd == "click") {
        if (!need(2)) return usage("click NAME");
        std::string e;
        auto p = ResolveTarget(w[1], e);
        if (!p) return e;
        // Press and release take a frame each, both at the position resolved before the press,
        // even if the element moves in between.
        PointerAt(*p, true);
        PointerAt(*p, false);
        return {};
    }
    if (cmd == "drag") {
        if (!need(3)) return usage("drag A B (element names or @X,Y world positions)");
        std::string e;
        auto a = ResolveTarget(w[1], e);
        if (!a) return e;
        auto b = ResolveTarget(w[2], e);
        if (!b) return e;
        PointerAt(*a, true);
        for (int i = 1; i <= kDragSteps; ++i)
            PointerAt(*a + (*b - *a) * (static_cast<float>(i) / kDragSteps), std::nullopt);
        PointerAt(*b, false);
        return {};
    }
    if (cmd == "pause" || cmd == "resume") {
        if (!need(1)) return usage(cmd == "pause" ? "pause" : "resume");
        rt_.RaiseApplicationPause(cmd == "pause");
        return {};
    }
    if (cmd == "quit") {
        if (!need(1)) return usage("quit");
        rt_.RaiseApplicationQuit();
        quit_ = true;
        // Asked after the quit has been raised, so the answer can cover what the game did on
        // quitting. A problem makes the run end with 1 although quit_ is set.
        std::string problem = hooks_.saveProblem ? hooks_.saveProblem() : std::string();
        if (!problem.empty()) return "quit: " + problem;
        return {};
    }
    if (cmd == "pref") {
        // At least four words are needed, so an empty string value is refused as well.
        if (w.size() < 4) return usage("pref KEY int|float|string VALUE");
        const std::string& key = w[1];
        const std::string& type = w[2];
        if (type == "int") {
            long long v = 0;
            if (!need(4) || !ParseInt(w[3], v) || v < INT32_MIN || v > INT32_MAX)
                return "pref: VALUE is not a 32-bit integer";
            rt_.prefs().SetInt(key, static_cast<int>(v));
        } else if (type == "float") {
            float v = 0;
            if (!need(4) || !ParseFloat(w[3], v)) return "pref: VALUE is not a number";
            rt_.prefs().SetFloat(key, v);
        } else if (type == "string") {
            // The rest of the line, spaces inside it included.
            rt_.prefs().SetString(key, RestAfterWords(line, 3));
        } else {
            return usage("pref KEY int|float|string VALUE");
        }
        return {};
    }
    if (cmd == "print") {
        if (!need(2)) return usage("print record|state|prefs");
        if (w[1] == "record") {
            if (!hooks_.printRecord) return "this run has no player record";
            out_ << hooks_.printRecord().dump() << "\n";
        } else if (w[1] == "state") {
            nlohmann::json s;
            s["scene"] = rt_.activeSceneName();
            s["frame"] = rt_.time().frameCount();
            s["realTime"] = rt_.time().unscaledTime();
            s["gameTime"] = rt_.time().time();
            s["timeScale"] = rt_.time().timeScale();
            // Fills the same object before it is printed, so the whole state comes out as one line
            // of JSON.
            rt_.Get<Engine::StateReport>().Fill(s);
            out_ << s.dump() << "\n";
        } else if (w[1] == "prefs") {
            out_ << rt_.prefs().ToJson().dump() << "\n";
        } else {
            return usage("print record|state|prefs");
        }
        // Flushed at once, so a program reading the output gets each answer before the next
        // command runs.
        out_.flush();
        return {};
    }
    if (cmd == "services") {
        if (w.size() < 3) return usage("services PATH JSON-VALUE (for example ads.fillRate 0)");
        if (!hooks_.serviceSetting) return "this run has no service settings";
        // The search for the path starts behind the command word, so a path such as "serv" is not
        // found inside "services". With at least three words something follows the path, so start
        // is valid, and the value keeps its inner spaces.
        auto start =
            line.find_first_not_of(' ', line.find(w[1], line.find("services") + 8) + w[1].size());
        std::string err = hooks_.serviceSetting(w[1], line.substr(start));
        if (!err.empty()) return "services: " + err;
        return {};
    }
    if (cmd == "screenshot") {
        if (w.size() < 2) return usage("screenshot FILE");
        if (!hooks_.screenshot) return "screenshots are not available in this run";
        std::string err = hooks_.screenshot(RestAfterWords(line, 1));
        if (!err.empty()) return "screenshot: " + err;
        return {};
    }
    // Splitting removes only white space, so the word may still hold other control characters;
    // they are escaped before it goes into the message.
    return fmt::format("unknown command '{}'", Engine::EscapeControlCharacters(cmd));
}

}  // namespace Ostmere::App
