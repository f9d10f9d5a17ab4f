// GameUtility: the short number form of every money and damage figure, waits, the cached battle
// camera, the pointer-over-interface test, the counting reward text, the hit blink of a sprite and
// the internet test. A namespace rather than a class: the save-file pair of the player record
// (SavePlayerData, LoadPlayerData) belongs to it too and is declared with the record, in
// core/user_data/save_file.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_events.h"

namespace Engine {
class Camera;
class SpriteRenderer;
class Text;
}  // namespace Engine

namespace Pellum {

namespace GameUtility {

// The short number form: 1500 -> "1.5K", 1234567 -> "1.2M", 999 -> "999", 1e30 -> "1KQ".
// The quotient of the largest divisor that fits (10^3 "K" up to 10^27 "Q") is rounded to
// afterDot decimals, halves to even, and printed with up to 15 significant digits and no
// trailing zeros; beyond 1000 "Q" the suffixes stack. Values below 1000 (negative ones
// included) print rounded to an integer without a suffix. A value that cannot be printed
// (infinite, not a number) gives the empty string. afterDot is held to 0..15.
std::string SimpleText(double _money, int afterDot);

// What SimpleText prints, as its rounded number and suffix, without printing it: a display that
// shows a slowly moving figure many times a second keeps its text while the key stays the same.
// Nothing where SimpleText stacks suffixes (from 1000 "Q") or prints nothing.
struct SimpleTextKey {
    double rounded = 0;
    const char* suffix = "";
    bool operator==(const SimpleTextKey&) const = default;
};
std::optional<SimpleTextKey> SimpleTextKeyOf(double _money, int afterDot);

// A wait of `time` seconds of game time. The engine's waits are plain values, so there is
// nothing to cache: every call is free.
inline Engine::WaitAwaiter GetWait(float time) {
    return Engine::Wait(time);
}

// The battle camera, looked up once per runtime and again only after it is gone; null when
// there is none.
Engine::Camera* Camera();

// The event system's hit list at the pointer's current position, topmost first (interface
// elements, then world colliders); empty when there is no event system.
std::vector<Engine::RaycastResult> GetEventSystemRaycastResults();
// The same into a list the caller keeps, so a per-frame caller allocates nothing.
void GetEventSystemRaycastResults(std::vector<Engine::RaycastResult>& out);
// True when the hit list is empty or holds an object on the layer named "UI".
bool IsPointerOverUIElement();
bool IsPointerOverUIElement(const std::vector<Engine::RaycastResult>& eventSystemRaysastResults);

// Counts the text from startValue to endValue over `timer` seconds of real time (it plays
// while the battle is paused), showing each step as a whole number in the short form; calls
// OnAnimEnd when it completes. The tween dies with the text's object.
Engine::Tween RewardTxtAnim(Engine::Text& text, double startValue, double endValue, float timer,
                            Engine::TweenCallback OnAnimEnd, Engine::Ease ease);
// The hit blink: stops the renderer's running colour animations, sets its colour to
// targetColor × blinkIntensity (alpha included) and fades it back to oldColor over
// blinkDuration seconds of game time.
Engine::Tween Blink2DByDoTween(Engine::SpriteRenderer& spriteRenderer, Engine::Color oldColor,
                               Engine::Color targetColor, float blinkIntensity,
                               float blinkDuration);

// True unless the platform reports the internet as not reachable.
bool IsInternetAvailable();
// "ReachableInternet" or "NoInternet".
std::string GetRuntimeInternetStatus();

// "HH:MM:SS", each field at least two digits.
std::string SecondToTime(int second);
// `lenght` characters drawn uniformly from A-Z and 0-9 with the runtime's generator.
std::string RandomString(int lenght);

}  // namespace GameUtility

}  // namespace Pellum
