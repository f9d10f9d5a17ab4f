// The battle's ways out to game parts above it that connect themselves when they exist: the sound
// manager, the HUD (new monster fly-in, banners, the bonus-skill offer), the board's plain banner,
// the floating world texts and the tutorial's lessons. Each link is per runtime and starts
// unconnected; an unconnected link does the harmless thing said beside it, so the battle runs in a
// scene without the HUD (tests, the benchmark).
//
// The match-flow HUD connects sounds, the fly-in, the banners, the offer and the floating texts
// (ui/hud_scene.cpp); the board's banner connects itself (board/board_banner.cpp); the tutorial
// connects its lessons when it exists.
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
    // SoundManager.PlaySFXByPublicSource(key, volume, isStack). Unconnected: silence.
    std::function<void(const std::string& key, float volume, bool isStack)> playSfx;
    // ShowUI_Log's short message with a text size. Unconnected: the plain banner below.
    std::function<void(const std::string& text, float size)> showLog;
    // The board's own plain banner, for scenes without the HUD. Unconnected: the log.
    std::function<void(const std::string& text, float size)> plainBanner;
    // GamePlayUIController.ShowAnim(enemy, look, done): the new monster's fly-in, which calls
    // done when it is over. Unconnected: no fly-in, and the introduction ends at once.
    std::function<void(Engine::GameObject&, EnemyVisualName, std::function<void()> done)>
        showNewMonster;
    // The HUD's bonus-skill offer. Unconnected (no HUD): not opened, logged.
    std::function<void()> openBonusSkill;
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
void PlaySfx(const std::string& key, float volume, bool isStack);
void ShowLog(const std::string& text, float size);
void ShowLog2(const std::string& text, Engine::Color color, float size);
void ShowWarningType2(const std::string& text, float size);
void OpenBonusSkill();
void Haptic(float intensity, float sharpness);  // only when the player has vibration on
bool VibrateOn();
}  // namespace CombatCalls

}  // namespace Ostmere
