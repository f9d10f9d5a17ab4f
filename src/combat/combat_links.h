// The battle's ways out to game parts that connect themselves when they exist: the HUD (new
// monster fly-in, banners), the floating world texts, the tutorial's lessons and the bonus-skill
// offer. Each link is per runtime and starts unconnected; an unconnected link does the harmless
// thing said beside it, so the battle runs in a scene without the HUD (tests, the benchmark).
//
// The match-flow HUD connects the fly-in, the banners and the floating texts
// (ui/hud_scene.cpp); the tutorial connects its lessons when it exists.
#pragma once

#include <functional>
#include <string>

#include "combat/enemy_data.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace Engine {
class GameObject;
}

namespace Ostmere {

struct CombatLinks {
    // GamePlayUIController.ShowAnim(enemy, look). Unconnected: no fly-in.
    std::function<void(Engine::GameObject&, EnemyVisualName)> showNewMonster;
    // showLogUI.ShowLog2(text, colour, size). Unconnected: the board's plain banner.
    std::function<void(const std::string&, Engine::Color, float)> showLog2;
    // showLogUI.ShowWarningType2(text, size). Unconnected: the board's plain banner.
    std::function<void(const std::string&, float)> showWarningType2;
    // WorldLogManager.ShowLogDamege / ShowLogIcon. Unconnected: nothing.
    std::function<void(int, Engine::Vec3)> showLogDamege;
    std::function<void(double, Engine::Vec3, int)> showLogIcon;
    // TutorialManager: Start_AutoSpawnTutorial, Tutorial_UpgradeBase, Tutorial_SuccessUpgradeBase.
    // Unconnected: no lesson.
    std::function<void()> startAutoSpawnTutorial;
    std::function<void()> tutorialUpgradeBase;
    std::function<void()> tutorialSuccessUpgradeBase;

    static CombatLinks& Current();
};

namespace CombatCalls {
// SoundManager.PlaySFXByPublicSource through the board's sound link (silence when unconnected).
void PlaySfx(const std::string& key, float volume, bool isStack);
void ShowLog2(const std::string& text, Engine::Color color, float size);
void ShowWarningType2(const std::string& text, float size);
void Haptic(float intensity, float sharpness);  // only when the player has vibration on
bool VibrateOn();
}  // namespace CombatCalls

}  // namespace Ostmere
