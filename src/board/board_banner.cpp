/*
 * Shows messages on the strip, each one restarting the timer that hides it, and answers the combat
 * code's plainBanner hook.
 */
#include "board/board_banner.h"

#include "combat/combat_links.h"
#include "core/utility/log_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"

namespace Ostmere {

void BoardBanner::OnSingletonAwake() {
    // Captures nothing and looks the strip up on each call; with no instance the message goes to
    // the log.
    CombatLinks::Current().plainBanner = [](const std::string& message, float size) {
        if (auto* banner = BoardBanner::Instance())
            banner->Show(message, size);
        else
            LogUtils::Log(message);
    };
    gameObject().SetActive(false);
}

void BoardBanner::Show(const std::string& message, float size) {
    gameObject().SetActive(true);
    if (text) {
        text->text = message;
        // The game's sizes are for a full-width banner; the strip is narrower.
        text->fontSize = size * 0.8f;
    }
    // Without this, a message shown 1.5 s after another would vanish after 0.5 s.
    StopRoutine(hide_);
    hide_ = StartRoutine(HideLater());
}

std::string BoardBanner::VisibleText() const {
    if (!gameObject().activeInHierarchy() || !text) return {};
    return text->text;
}

Engine::Routine BoardBanner::HideLater() {
    co_await Engine::WaitRealtime(kShowSeconds);
    gameObject().SetActive(false);
}

}  // namespace Ostmere
