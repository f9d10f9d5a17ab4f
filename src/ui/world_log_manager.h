// Floating texts in the battle world: damage numbers that pop up and fade, and coin amounts with
// their icon that hop sideways and bounce. Instances come from the pool "LogTxt" (made from its
// template when the pool is empty) and go back to it when their animation ends.
#pragma once

#include <string>

#include "core/game_manager/singleton.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {
class WorldText;
class SpriteRenderer;
}  // namespace Engine

namespace Ostmere {

// The component of the floating-text template.
class ShowLogTxt : public Engine::Component {
  public:
    Engine::Ref<Engine::WorldText> logTxt;
    Engine::Ref<Engine::SpriteRenderer> icon;
    float canvasGroup = 1;  // the opacity applied to text and icon
    float spread = 0.5f;    // designer data
    float spreadX = 1;

    void ShowText(const std::string& log, Engine::Vec3 pos, Engine::Color color);
    void ShowIconPhysic(const std::string& log, Engine::Vec3 pos, Engine::Color color, int direct);

    void Awake() override;

  private:
    // Stops a running flight and shows the text afresh; null when the text is missing.
    Engine::WorldText* Restart(const std::string& log, Engine::Color color, bool withIcon);
    void ApplyOpacity();
    void ToPool();
    Engine::Color textColor_ = Engine::Color::White();
};

class WorldLogManager : public Singleton<WorldLogManager> {
  public:
    void ShowLogDamege(int damege, Engine::Vec3 spwanPos);
    void ShowLogIcon(double coin, Engine::Vec3 spwanPos, int direct);

  private:
    ShowLogTxt* Take(Engine::Vec3 spwanPos);
};

// The template name registered for the "LogTxt" pool.
inline constexpr const char* kLogTxtTemplate = "LogTxt";

}  // namespace Ostmere
