// Where the fight is seen: whether a point of the battle world is on the screen and not under
// the interface that covers the battle (the bench tray at the bottom; the money bar, the wave
// strip, the quest strip and the settings button at the top; the skill buttons at the side). The
// bot counts the turrets' shots whose target stands there, as a check that the battle happens where
// the player looks.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/reference_canvas.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::Bot {

class PlayersView {
  public:
    // Reads the camera and the covering interface elements of the running scene; a scene without
    // a camera sees nothing.
    explicit PlayersView(Engine::Runtime& rt);
    bool Sees(Engine::Vec3 world) const;

  private:
    bool hasCamera_ = false;
    Engine::ReferenceCanvas canvas_{};
    Engine::Vec2 cameraAt_{};
    float pixelsPerUnit_ = 1;
    std::vector<Engine::Rect> covers_;  // screen pixels of the reference canvas
};

// The names of the interface elements that cover the battle.
inline constexpr const char* kBattleCovers[] = {
    "BenchTray",  "MoneyBar",         "WaveStrip",          "SettingBtn",
    "QuestStrip", "SkillButton_Boom", "SkillButton_Freeze", "SkillButton_Boost"};

}  // namespace Ostmere::Bot
