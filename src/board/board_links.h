// The board's ways out to game parts that connect themselves when they exist: the sound manager,
// the on-screen message banner, the gameplay screen's panel registry, the tutorial's step actions
// and the ad layer's rewarded-availability events. Each link is per runtime and starts
// unconnected; an unconnected link does the harmless thing said beside it, so the board works
// in a scene that lacks the other part (tests, a bare battle scene).
//
// The match-flow HUD connects sounds, the banner and the panel registry (ui/hud_scene.cpp); the
// tutorial and the ad layer connect theirs when they exist.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"

namespace Ostmere {

class EventObserver;

// The tutorial's step notifications that the board, the bench and the buttons raise.
enum class TutorialSignal {
    Tutorial_BuyTowerSuccess,
    Tutorial_MergeUiSuccess,
    Tutorial_MergeSuccess,
    Tutorial_ToAttackGridSuccess,
    Tutorial_ClickBtnSuccess,
};

struct BoardLinks {
    // SoundManager.PlaySFXByPublicSource(key, volume, isStack). Unconnected: silence.
    std::function<void(const std::string& key, float volume, bool isStack)> playSfx;
    // ShowUI_Log's short message with a text size. Unconnected: the board's own plain banner.
    std::function<void(const std::string& text, float size)> showLog;
    // The gameplay HUD's panel registry. Unconnected (no HUD): panels are not opened, logged.
    std::function<EventObserver*()> eventObserver;
    // Raises the tutorial manager's step action. Unconnected: nobody is listening anyway.
    std::function<void(TutorialSignal)> tutorial;
    // The ad layer's rewarded availability (AdsManager.OnRewardAdsLoaded / NotLoaded).
    Engine::Event<> onRewardAdsLoaded;
    Engine::Event<> onRewardAdsNotLoaded;

    static BoardLinks& Current();  // of the current runtime
};

namespace BoardCalls {
void PlaySfx(const std::string& key, float volume);
void ShowLog(const std::string& text, float size);
EventObserver* Observer();  // null (logged) without a HUD
void Tutorial(TutorialSignal signal);
const char* SignalName(TutorialSignal signal);
}  // namespace BoardCalls

}  // namespace Ostmere
