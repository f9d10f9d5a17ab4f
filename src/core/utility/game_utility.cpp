/*
 * Turns amounts, durations and random picks into text, and answers questions about the running
 * game: its camera, what lies under the pointer, whether the internet can be reached. SimpleText
 * takes its number and suffix from SimpleTextKeyOf and handles only the stacked suffixes itself,
 * so a display that compares keys agrees with the printed text. The camera and the pointer's hit
 * list are kept in structs fetched from the current Runtime, not in globals, so they belong to
 * that runtime.
 */
#include "core/utility/game_utility.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "platform/services.h"

namespace Pellum {

namespace {

// The table below must run from the largest divisor to the smallest, since the first fit wins and
// the front row is taken as the top one. The suffixes are literals, so a SimpleTextKey may keep
// the pointer; comparing two keys compares these pointers, not the letters.
struct Row {
    double divisor;
    const char* suffix;
};
// Tested from the top; the first quotient of at least 1 wins.
constexpr std::array<Row, 9> kRows{{{1e27, "Q"},
                                    {1e24, "Y"},
                                    {1e21, "Z"},
                                    {1e18, "E"},
                                    {1e15, "P"},
                                    {1e12, "T"},
                                    {1e9, "G"},
                                    {1e6, "M"},
                                    {1e3, "K"}}};

constexpr std::array<double, 16> kPow10{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Rounds to `digits` decimals with halves to even, the way the platform's decimal rounding of a
// double does it: scale, round to an integer, scale back. Values too large to carry a fraction
// are returned as they are.
double RoundHalfEven(double value, int digits) {
    if (std::fabs(value) >= 1e16) return value;
    // digits must lie in 0..15, the indices of kPow10; SimpleTextKeyOf clamps it before calling.
    const double p = kPow10[static_cast<std::size_t>(digits)];
    // Ties go to even under the default rounding mode: 1.25 with one digit becomes 12.5, then 12,
    // then 1.2.
    return std::nearbyint(value * p) / p;
}

// The general decimal form: up to 15 significant digits, no trailing zeros, no point for
// integers, "E+XX" for very large magnitudes; a rounded negative zero prints as 0.
std::string General(double v) {
    if (v == 0) v = 0;  // drops the sign of -0
    return fmt::format("{:.15G}", v);
}

// The sign is printed apart because a width of two would count it, giving "-5" instead of "-05".
std::string TwoDigits(std::int64_t v) {
    return fmt::format("{}{:02}", v < 0 ? "-" : "", v < 0 ? -v : v);
}

// A Ref rather than a bare pointer, so Camera() can tell when the camera is gone and search again.
struct CameraCache {
    Engine::Ref<Engine::Camera> camera;
};

// The pointer test's own hit list, reused from call to call.
struct PointerScratch {
    std::vector<Engine::RaycastResult> hits;
};

}  // namespace

std::optional<GameUtility::SimpleTextKey> GameUtility::SimpleTextKeyOf(double _money,
                                                                       int afterDot) {
    if (!std::isfinite(_money)) return std::nullopt;
    afterDot = std::clamp(afterDot, 0, 15);
    // 1234567 with one decimal stops at the "M" row with q = 1.234567, which rounds to 1.2. The
    // row is chosen before rounding, so 999999 stays in "K" and gives 1000.
    for (const Row& row : kRows) {
        const double q = _money / row.divisor;
        // Zero and negative amounts fail every row here and reach the plain integer at the end.
        if (q < 1) continue;
        // Only the top row needs this limit; in the others, a quotient of 1000 would already have
        // fitted the row above.
        if (&row == &kRows.front() && q >= 1000) return std::nullopt;
        return SimpleTextKey{RoundHalfEven(q, afterDot), row.suffix};
    }
    return SimpleTextKey{std::nearbyint(_money), ""};
}

std::string GameUtility::SimpleText(double _money, int afterDot) {
    // Must come before the division below: infinity divided by 1e27 is still infinity, and the
    // recursion would not end.
    if (!std::isfinite(_money)) return {};
    if (auto key = SimpleTextKeyOf(_money, afterDot)) return General(key->rounded) + key->suffix;
    const Row& top = kRows.front();
    // 1.7e30 leaves 1700, which the inner call prints without decimals as "2K", giving "2KQ". Each
    // level divides by 1e27, so any finite amount soon gets a key.
    return SimpleText(_money / top.divisor, 0) + top.suffix;
}

Engine::Camera* GameUtility::Camera() {
    auto& rt = Engine::Runtime::Current();
    auto& cache = rt.Get<CameraCache>();
    if (!cache.camera) {
        // A failed search stores nothing, so the next call looks again.
        if (Engine::Camera* found = Engine::MainCamera(rt))
            cache.camera = found->SelfRef<Engine::Camera>();
    }
    return cache.camera.Get();
}

std::vector<Engine::RaycastResult> GameUtility::GetEventSystemRaycastResults() {
    std::vector<Engine::RaycastResult> hits;
    GetEventSystemRaycastResults(hits);
    return hits;
}

void GameUtility::GetEventSystemRaycastResults(std::vector<Engine::RaycastResult>& out) {
    // Cleared before the early return, so without an event system the caller gets an empty list
    // and not the previous hits.
    out.clear();
    auto& rt = Engine::Runtime::Current();
    auto* events = rt.TryGet<Engine::EventSystem>();
    if (!events) return;
    events->RaycastAll(rt.Get<Engine::Input>().mousePosition(), out);
}

bool GameUtility::IsPointerOverUIElement() {
    auto& scratch = Engine::Runtime::Current().Get<PointerScratch>().hits;
    GetEventSystemRaycastResults(scratch);
    return IsPointerOverUIElement(scratch);
}

bool GameUtility::IsPointerOverUIElement(
    const std::vector<Engine::RaycastResult>& eventSystemRaysastResults) {
    if (eventSystemRaysastResults.empty()) return true;
    const int uiLayer = Engine::Runtime::Current().Get<Engine::PhysicsLayers>().NameToLayer("UI");
    for (const auto& hit : eventSystemRaysastResults) {
        // The hit holds a Ref, which can come back null; such a hit is skipped.
        const Engine::GameObject* obj = hit.gameObject.Get();
        if (obj && obj->layer() == uiLayer) return true;
    }
    return false;
}

bool GameUtility::IsInternetAvailable() {
    const auto& network = Ostmere::Platform::Services().network;
    return !network || network->IsInternetReachable();
}

std::string GameUtility::GetRuntimeInternetStatus() {
    return IsInternetAvailable() ? "ReachableInternet" : "NoInternet";
}

std::string GameUtility::SecondToTime(int second) {
    const int hours = second / 3600;
    const int rest = second % 3600;
    // 3725 seconds give 1 hour and a rest of 125, printed as "01:02:05". Hours are not capped at
    // 24.
    return TwoDigits(hours) + ":" + TwoDigits(rest / 60) + ":" + TwoDigits(rest % 60);
}

std::string GameUtility::RandomString(int lenght) {
    static constexpr std::string_view kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    std::string out;
    // Returns before the cast below, which would turn a negative length into a huge size.
    if (lenght <= 0) return out;
    out.reserve(static_cast<std::size_t>(lenght));
    auto& random = Engine::Runtime::Current().random();
    for (int i = 0; i < lenght; ++i)
        out.push_back(
            kChars[static_cast<std::size_t>(random.Range(0, static_cast<int>(kChars.size())))]);
    return out;
}

}  // namespace Pellum
