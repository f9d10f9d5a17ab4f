// ShowUI_Log: the message banner in the middle of the gameplay screen, in four styles. It is a
// plain object held by the HUD (GamePlayUIController::showLogUI); its parts are elements of the
// HUD wired by the scene. Everything animates on real time, so it plays over a paused battle.
//
//   ShowLog          rises 200 px from (0, 350) and fades out over 2 s ("Not enough money").
//   ShowLogCoin      the same with the coin icon, starting at a world position (shop price).
//   ShowLog2         an elastic pop-in over 2 s, then a 0.3-s shrink and fade ("Enemy is coming!").
//   ShowWarningType2 a bouncing strip that widens, a blinking text, then a fade of the strip
//                    (mid-wave warnings); it has elements of its own and may run beside the others.
//
// A new message cuts the running one of the same element short: every style stops the tweens of
// what it animates before it starts.
#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace Engine

namespace Ostmere {

class ShowUI_Log {
  public:
    // ---- the banner (ShowLog, ShowLogCoin, ShowLog2) ----
    Engine::Ref<Engine::CanvasGroup> logCanvasGroup;
    Engine::Ref<Engine::Text> logTxt;
    Engine::Ref<Engine::RectTransform> logRect;
    Engine::Ref<Engine::GameObject> coin;
    Engine::Ref<Engine::GameObject> warningVfx;
    // ---- the warning strip (ShowWarningType2) ----
    Engine::Ref<Engine::CanvasGroup> bgCanvasGroupWarning;
    Engine::Ref<Engine::RectTransform> bgRectWarning;
    Engine::Ref<Engine::CanvasGroup> logCanvasGroupWarning;
    Engine::Ref<Engine::Text> logTxtWarning;
    Engine::Ref<Engine::RectTransform> logRectWarning;
    float width = 513.3333f;

    static constexpr float kDefaultSize = 70;
    static constexpr Engine::Vec2 kLogPos{0, 350};

    void ShowLog(const std::string& log, std::optional<Engine::Color> txtColor = std::nullopt,
                 float txtSise = kDefaultSize);
    // pos: a world position, brought onto the interface through the battle camera.
    void ShowLogCoin(const std::string& log, Engine::Vec3 pos,
                     std::optional<Engine::Color> txtColor = std::nullopt,
                     float txtSise = kDefaultSize);
    void ShowLog2(const std::string& log, std::optional<Engine::Color> txtColor = std::nullopt,
                  float txtSise = kDefaultSize);
    void ShowWarningType2(const std::string& log,
                          std::optional<Engine::Color> txtColor = std::nullopt,
                          float txtSise = kDefaultSize);

    // The banner's text while it is shown and not fully faded, else empty (for `print state`).
    std::string VisibleText() const;
    std::string VisibleWarningText() const;

  private:
    bool StartBanner(const std::string& log, std::optional<Engine::Color> txtColor, float size,
                     bool withCoin);
};

}  // namespace Ostmere
