/*
 * Moves the lessons' pointing hand and resizes the holes in the dark layer, with tweens that
 * ignore the time scale. A hole is first given a starting size and the layer switched on, then it
 * is sent to its target; switching the layer off comes last. References that no longer resolve are
 * skipped.
 */
#include "tutorial/tutorial_ui_controller.h"

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace Ostmere {

namespace {
constexpr float kTapScale = 0.8f;
constexpr float kTapSeconds = 0.8f;
}  // namespace

void Tutorial_UiController::HidenSomeButton(bool isHiden) {
    for (const auto& obj : hidenObjs)
        if (auto* o = obj.Get()) o->SetActive(!isHiden);
}

// Stops the hand's motion as well as switching it, so this comes before HandClick or HandSwipe;
// called after them, it leaves the hand standing still.
void Tutorial_UiController::ShowHand(bool isShow) {
    auto* hand = handRect.Get();
    if (!hand) return;
    Engine::DOKill(hand->transform());
    hand->gameObject().SetActive(isShow);
}

void Tutorial_UiController::HandClick(Engine::Vec3 clickPos) {
    auto* hand = handRect.Get();
    if (!hand) return;
    Engine::DOKill(hand->transform());
    // A pulse killed midway leaves the scale somewhere between 0.8 and 1, and the next pulse would
    // start from there.
    hand->transform().SetLocalScale({1, 1, 1});
    hand->transform().SetPosition(clickPos);
    Engine::DOScale(hand->transform(), kTapScale, kTapSeconds)
        .SetEase(Engine::Ease::InSine)
        .SetUpdate(true)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}

void Tutorial_UiController::HandSwipe(Engine::Vec3 startPos, Engine::Vec3 endPos, float timer) {
    auto* hand = handRect.Get();
    if (!hand) return;
    Engine::DOKill(hand->transform());
    hand->transform().SetPosition(startPos);
    Engine::DOMove(hand->transform(), endPos, timer)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(true)
        .SetLoops(-1, Engine::LoopType::Restart);
}

Engine::RectTransform* Tutorial_UiController::Hole(int unMaskId) const {
    if (unMaskId < 0 || static_cast<std::size_t>(unMaskId) >= unmaskRects.size()) return nullptr;
    return unmaskRects[static_cast<std::size_t>(unMaskId)].Get();
}

void Tutorial_UiController::ShowUnmask(int unMaskId, bool isNormal) {
    auto* hole = Hole(unMaskId);
    if (!hole) return;
    Engine::DOKill(hole->transform());
    Engine::Vec2 whole = {0, 0};
    if (!isNormal) {
        auto* canvas = uiCanvas.Get();
        const Engine::Vec2 screen = canvas ? canvas->size() : Engine::Vec2{0, 0};
        // Twice the canvas, so that a hole centred even on a corner still clears all of it: 1080
        // by 1920 gives 2160 by 3840.
        whole = {2 * screen.x, 2 * screen.y};
    }
    hole->SetSizeDelta(whole);
    if (auto* holder = maskHolder.Get()) holder->gameObject().SetActive(true);
}

// The size tween starts from the hole's present size, so the ShowUnmask call before it decides
// whether the hole opens from nothing or closes in.
void Tutorial_UiController::MaskFollow(Engine::Vec3 followPos, Engine::Vec2 sizeDelta, float timer,
                                       int unMaskId, Engine::Ease ease) {
    auto* hole = Hole(unMaskId);
    if (!hole) return;
    Engine::DOKill(hole->transform());
    hole->transform().SetPosition(followPos);
    Engine::DOSizeDelta(*hole, sizeDelta, timer).SetEase(ease).SetUpdate(true);
}

void Tutorial_UiController::ShowMaskHand(bool isShow) {
    if (auto* hand = maskHand.Get()) hand->gameObject().SetActive(isShow);
}

void Tutorial_UiController::TurnOffMask() {
    for (int i = 0; i < static_cast<int>(unmaskRects.size()); ++i)
        ShowUnmask(i, true);
    // This has to follow the loop, because ShowUnmask switches the holder on for each hole it
    // resets.
    if (auto* holder = maskHolder.Get()) holder->gameObject().SetActive(false);
}

Engine::Vec3 Tutorial_UiController::PositionOf(const Engine::Ref<Engine::RectTransform>& anchor) {
    auto* a = anchor.Get();
    return a ? a->transform().position() : Engine::Vec3{0, 0, 0};
}

}  // namespace Ostmere
