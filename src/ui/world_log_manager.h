// Floating texts in the battle world: damage numbers that pop up and fade, and coin amounts with
// their icon that hop sideways and bounce. Instances come from the pool "LogTxt" (made from its
// template when the pool is empty) and go back to it when their animation ends.
#pragma once

#include <array>
#include <string>
#include <vector>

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
    // A new text for the one shown, which keeps its flight.
    void SetLog(const std::string& log);

    void Awake() override;

  private:
    // Stops a running flight and shows the text afresh; null when the text is missing.
    Engine::WorldText* Restart(const std::string& log, Engine::Color color, bool withIcon);
    void ApplyOpacity();
    void ToPool();
    Engine::Color textColor_ = Engine::Color::White();
};

// Damage numbers stand at the enemy that was hit. A turret volley lands several numbers on one
// enemy within moments; each one that starts near a number still rising takes the next row up,
// so a stack reads as a column of numbers instead of one smudge. A full stack adds further hits
// to its top number, which then shows their sum.
class WorldLogManager : public Singleton<WorldLogManager> {
  public:
    WorldLogManager() { recent_.reserve(32); }

    static constexpr float kRowHeight = 0.3f;     // one line of a damage number, world units
    static constexpr float kNearby = 0.45f;       // numbers this close start in the same stack
    static constexpr double kStackSeconds = 0.6;  // a number counts as rising for this long
    static constexpr int kMaxRows = 3;            // the rows of a stack

    void ShowLogDamege(int damege, Engine::Vec3 spwanPos);
    void ShowLogIcon(double coin, Engine::Vec3 spwanPos, int direct);

  private:
    ShowLogTxt* Take(Engine::Vec3 spwanPos);
    // The figure's text, kept for the last few figures printed: each turret's shots all show its
    // own damage, so most numbers repeat one printed moments before.
    const std::string& DamageText(int damege);

    struct PrintedDamage {
        int damage = 0;
        std::string text;
    };
    std::array<PrintedDamage, 8> printed_{};
    std::size_t printedCount_ = 0, printedNext_ = 0;

    struct Recent {
        Engine::Vec3 at;  // where the hit was, before the row's lift
        double shownAt = 0;
        int row = 0;
        double damage = 0;  // what the number shows
        Engine::Ref<ShowLogTxt> text;
    };
    std::vector<Recent> recent_;
};

// The template name registered for the "LogTxt" pool.
inline constexpr const char* kLogTxtTemplate = "LogTxt";

}  // namespace Ostmere
