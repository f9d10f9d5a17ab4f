/*
 * Calls the battle's optional links after testing each one, since calling an empty std::function
 * throws, and falls back to a simpler output where there is one.
 */
#include "combat/combat_links.h"

#include "core/game_manager/game_manager.h"
#include "core/utility/log_utils.h"
#include "engine/core/runtime.h"
#include "platform/services.h"

namespace Ostmere {

CombatLinks& CombatLinks::Current() {
    return Engine::Runtime::Current().Get<CombatLinks>();
}

namespace CombatCalls {

void PlaySfx(const std::string& key, float volume, bool isStack) {
    auto& link = CombatLinks::Current().playSfx;
    if (link) link(key, volume, isStack);
}

// Tries the HUD, then the plain banner, then the log; exactly one of the three gets the text.
void ShowLog(const std::string& text, float size) {
    auto& links = CombatLinks::Current();
    if (links.showLog)
        links.showLog(text, size);
    else if (links.plainBanner)
        links.plainBanner(text, size);
    else
        LogUtils::Log(text);
}

void OpenBonusSkill() {
    auto& link = CombatLinks::Current().openBonusSkill;
    if (link)
        link();
    else
        LogUtils::Log("no gameplay screen to open the panel on");
}

// The colour is lost on the fallback path, because ShowLog takes none.
void ShowLog2(const std::string& text, Engine::Color color, float size) {
    auto& link = CombatLinks::Current().showLog2;
    if (link)
        link(text, color, size);
    else
        ShowLog(text, size);
}

void ShowWarningType2(const std::string& text, float size) {
    auto& link = CombatLinks::Current().showWarningType2;
    if (link)
        link(text, size);
    else
        ShowLog(text, size);
}

bool VibrateOn() {
    auto* gm = GameManager::Instance();
    return gm && gm->m_PlayerData.vibrateOn;
}

// Needs both the player's setting and a haptics service; without a game manager VibrateOn is
// false, so nothing pulses.
void Haptic(float intensity, float sharpness) {
    if (!VibrateOn()) return;
    if (auto& h = Platform::Services().haptics) h->Pulse(intensity, sharpness);
}

}  // namespace CombatCalls

}  // namespace Ostmere
