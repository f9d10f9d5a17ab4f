/*
 * Resolves the board's outward calls at the moment they are made. Apart from SignalName, the
 * BoardCalls functions either hand over to the battle's CombatCalls or look up a std::function in
 * the current runtime's BoardLinks and call it if it is connected, so callers need no check of
 * their own. An unconnected panel is logged, while a tutorial signal is dropped silently.
 */
#include "board/board_links.h"

#include "combat/combat_links.h"
#include "core/utility/log_utils.h"
#include "engine/core/runtime.h"

namespace Ostmere {

BoardLinks& BoardLinks::Current() {
    return Engine::Runtime::Current().Get<BoardLinks>();
}

namespace BoardCalls {

void PlaySfx(const std::string& key, float volume) {
    CombatCalls::PlaySfx(key, volume, false);
}

void ShowLog(const std::string& text, float size) {
    CombatCalls::ShowLog(text, size);
}

void OpenSuperAutoSpawn(BoxBtn& boxBtn) {
    auto& link = BoardLinks::Current().openSuperAutoSpawn;
    if (link)
        link(boxBtn);
    else
        LogUtils::Log("no gameplay screen to open the panel on");
}

void OpenVipReward() {
    auto& link = BoardLinks::Current().openVipReward;
    if (link)
        link();
    else
        LogUtils::Log("no gameplay screen to open the panel on");
}

void Tutorial(TutorialSignal signal) {
    auto& link = BoardLinks::Current().tutorial;
    if (link) link(signal);
}

bool LessonCovers(Engine::Vec2 screenPoint) {
    const auto& link = BoardLinks::Current().lessonCovers;
    // The link is tested first because calling an empty std::function throws
    // std::bad_function_call; unconnected, the answer is false.
    return link && link(screenPoint);
}

const char* SignalName(TutorialSignal signal) {
    switch (signal) {
        case TutorialSignal::Tutorial_BuyTowerSuccess:
            return "Tutorial_BuyTowerSuccess";
        case TutorialSignal::Tutorial_MergeUiSuccess:
            return "Tutorial_MergeUiSuccess";
        case TutorialSignal::Tutorial_MergeSuccess:
            return "Tutorial_MergeSuccess";
        case TutorialSignal::Tutorial_ToAttackGridSuccess:
            return "Tutorial_ToAttackGridSuccess";
        case TutorialSignal::Tutorial_ClickBtnSuccess:
            return "Tutorial_ClickBtnSuccess";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "";
}

}  // namespace BoardCalls

}  // namespace Ostmere
