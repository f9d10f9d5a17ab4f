// The board's ways out to game parts above it that connect themselves when they exist: the
// gameplay screen's panels, the tutorial's step actions and the ad layer's rewarded-availability
// events. Sounds and banners go down through the battle's links (combat/combat_links.h). Each link
// is per runtime and starts unconnected; an unconnected link does the harmless thing said beside
// it, so the board works in a scene that lacks the other part (tests, a bare battle scene).
//
// The match-flow HUD connects the panels (ui/hud_scene.cpp), every pop-up panel the test for
// pointers over it (ui/ui_handler.cpp); the tutorial and the ad layer connect theirs when they
// exist.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace Engine {
class GameObject;
}

namespace Ostmere {

class BoxBtn;

// The tutorial's step notifications that the board, the bench and the buttons raise.
enum class TutorialSignal {
    Tutorial_BuyTowerSuccess,
    Tutorial_MergeUiSuccess,
    Tutorial_MergeSuccess,
    Tutorial_ToAttackGridSuccess,
    Tutorial_ClickBtnSuccess,
};

struct BoardLinks {
    // The HUD's super-mode offer of the box and its rewarded-refill offer for the buy button.
    // Unconnected (no HUD): not opened, logged.
    std::function<void(BoxBtn&)> openSuperAutoSpawn;
    std::function<void()> openVipReward;
    // Whether the object lies on an open pop-up panel: the bench ignores pointers there.
    // Unconnected (no panel exists): never.
    std::function<bool(Engine::GameObject&)> onOpenPanel;
    // Raises the tutorial manager's step action. Unconnected: nobody is listening anyway.
    std::function<void(TutorialSignal)> tutorial;
    // Whether a lesson's overlay darkens this screen point: a turret dropped there goes back where
    // it came from, so only the spotlighted places take it. Unconnected: no lesson, nothing is.
    std::function<bool(Engine::Vec2 screenPoint)> lessonCovers;
    // The ad layer's rewarded availability (AdsManager.OnRewardAdsLoaded / NotLoaded).
    Engine::Event<> onRewardAdsLoaded;
    Engine::Event<> onRewardAdsNotLoaded;

    static BoardLinks& Current();  // of the current runtime
};

namespace BoardCalls {
void PlaySfx(const std::string& key, float volume);
void ShowLog(const std::string& text, float size);
void OpenSuperAutoSpawn(BoxBtn& boxBtn);
void OpenVipReward();
void Tutorial(TutorialSignal signal);
bool LessonCovers(Engine::Vec2 screenPoint);
const char* SignalName(TutorialSignal signal);
}  // namespace BoardCalls

}  // namespace Ostmere
