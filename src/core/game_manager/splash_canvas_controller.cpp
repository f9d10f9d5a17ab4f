/*
 * Runs a loading bar that climbs towards a ceiling set from outside. StartLoading resets the bar
 * and starts Loading, which advances currentProgress frame by frame and draws it through
 * SetProgress. The routine ends only once progress reaches 1, so maxProgress must get there before
 * isCanvasLoadDone turns true.
 */
#include "core/game_manager/splash_canvas_controller.h"

#include <algorithm>

#include <fmt/format.h>

namespace Ostmere {

void SplashCanvasController::Start() {
    FixBackGround();
}

void SplashCanvasController::FixBackGround() {
    if (!backGround || !canvas) return;
    Engine::Vec2 bg = backGround->sizeDelta();
    float canvasHeight = canvas->size().y;
    if (bg.y <= 0) return;
    // Height follows the canvas and width keeps the proportions: a 1000 x 2000 background on a
    // canvas 2400 high becomes 1200 x 2400.
    backGround->SetSizeDelta({canvasHeight * bg.x / bg.y, canvasHeight});
    backGround->SetAnchoredPosition({0, 0});
}

void SplashCanvasController::SetProgress(float value) {
    if (imgLoadingFill) imgLoadingFill->fillAmount = value;
    if (loadingTxt)
        loadingTxt->text =
            fmt::format("Loading {}%", static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 100));
}

void SplashCanvasController::StartLoading() {
    // A second load restarts the bar from empty; maxProgress keeps what the last load left.
    StopRoutine(loading_);
    if (loadingHolder) loadingHolder->SetActive(true);
    currentProgress = 0;
    fillWidth = imgLoadingFill ? Engine::RectOf(imgLoadingFill->gameObject()).size().x : 0;
    iconY_ = _iconRect ? _iconRect->anchoredPosition().y : 0;
    SetProgress(0);
    isCanvasLoadDone = false;
    loading_ = StartRoutine(Loading());
}

Engine::Routine SplashCanvasController::Loading() {
    for (;;) {
        co_await Engine::EndOfFrame();
        if (currentProgress < 1) {
            // A ceiling lowered below the bar makes it wait rather than run backwards.
            if (currentProgress <= maxProgress) {
                float dt = runtime().time().deltaTime();
                // At speed 5 a 0.02 s frame adds 0.1, but from 0.55 with maxProgress 0.6 the clamp
                // stops it at 0.6.
                currentProgress =
                    std::clamp(currentProgress + dt * loadingFakeSpeed, 0.0f, maxProgress);
                SetProgress(currentProgress);
                if (_iconRect)
                    _iconRect->SetAnchoredPosition({fillWidth * currentProgress, iconY_});
            }
            continue;
        }
        isCanvasLoadDone = true;
        co_await Engine::EndOfFrame();
        if (loadingHolder) loadingHolder->SetActive(false);
        co_return;
    }
}

}  // namespace Ostmere
