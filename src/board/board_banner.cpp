#include "board/board_banner.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"

namespace Ostmere {

namespace {
struct BannerSlot {
    Engine::Ref<BoardBanner> banner;
};
}  // namespace

BoardBanner* BoardBanner::Instance() {
    auto* slot = Engine::Runtime::Current().TryGet<BannerSlot>();
    return slot ? slot->banner.Get() : nullptr;
}

void BoardBanner::Awake() {
    runtime().Get<BannerSlot>().banner = SelfRef<BoardBanner>();
    gameObject().SetActive(false);
}

void BoardBanner::Show(const std::string& message, float size) {
    gameObject().SetActive(true);
    if (text) {
        text->text = message;
        // The game's sizes are for a full-width banner; the strip is narrower.
        text->fontSize = size * 0.8f;
    }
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
