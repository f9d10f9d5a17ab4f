#include "board/board_links.h"

#include "board/board_banner.h"
#include "core/utility/log_utils.h"
#include "engine/core/runtime.h"

namespace Ostmere {

BoardLinks& BoardLinks::Current() {
    return Engine::Runtime::Current().Get<BoardLinks>();
}

namespace BoardCalls {

void PlaySfx(const std::string& key, float volume) {
    auto& link = BoardLinks::Current().playSfx;
    if (link) link(key, volume, false);
}

void ShowLog(const std::string& text, float size) {
    auto& link = BoardLinks::Current().showLog;
    if (link) {
        link(text, size);
        return;
    }
    if (auto* banner = BoardBanner::Instance())
        banner->Show(text, size);
    else
        LogUtils::Log(text);
}

EventObserver* Observer() {
    auto& link = BoardLinks::Current().eventObserver;
    EventObserver* observer = link ? link() : nullptr;
    if (!observer) LogUtils::Log("no gameplay screen to open the panel on");
    return observer;
}

void Tutorial(TutorialSignal signal) {
    auto& link = BoardLinks::Current().tutorial;
    if (link) link(signal);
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
    return "";
}

}  // namespace BoardCalls

}  // namespace Ostmere
