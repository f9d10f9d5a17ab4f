/*
 * Runs an open dialog: Start picks the panel and plays the entrance, and the button operations end
 * the dialog, the scene or the game. The kind has to be set before Start, because UpdateUI
 * compares it with each panel's type. OnClose also resumes time, while Destroy leaves the time
 * scale as it is.
 */
#include "services/popup_controller.h"

#include "core/utility/game_utility.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "services/game_utils.h"

namespace Corvane {

namespace {

constexpr float kFadeIn = 0.2f;
constexpr float kPopFrom = 0.8f;
constexpr float kPopTime = 0.3f;

}  // namespace

const char* PopupController::TypeName(PopupType type) {
    switch (type) {
        case PopupType::SIMPLE:
            return "SIMPLE";
        case PopupType::LACK_OF_RESOURCE:
            return "LACK_OF_RESOURCE";
        case PopupType::PROGRESS:
            return "PROGRESS";
        case PopupType::CONFIRM_PURCHASED:
            return "CONFIRM_PURCHASED";
        case PopupType::BONUS:
            return "BONUS";
        case PopupType::REWARD:
            return "REWARD";
        case PopupType::RATE:
            return "RATE";
        case PopupType::UPDATE:
            return "UPDATE";
        case PopupType::CONNECTION_REQUIRED:
            return "CONNECTION_REQUIRED";
    }
    // Reached by a number cast to the enum that matches none of its members.
    return "UNKNOWN";
}

void PopupController::Start() {
    UpdateUI();
    // The dialog appears on real time: the rating prompt opens over a paused battle.
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        Engine::DOFade(*canvasGroup, 1, kFadeIn).SetUpdate(true);
    }
    if (auto* f = frame.Get()) {
        f->transform().SetLocalScale({kPopFrom, kPopFrom, 1});
        // OutBack overshoots the full size a little before settling, which gives the pop from 0.8
        // to 1.
        Engine::DOScale(f->transform(), 1, kPopTime).SetEase(Engine::Ease::OutBack).SetUpdate(true);
    }
}

Engine::Routine PopupController::OnTurnOn(std::string) {
    co_return;
}

void PopupController::UpdateUI() {
    // Stays false when no panel matches, so the close button is then hidden too.
    bool closeable = false;
    for (auto& ref : m_Pops) {
        CorvanePopup* pop = ref.Get();
        // A panel that has been destroyed leaves an empty reference, which is skipped.
        if (!pop) continue;
        const bool shown = pop->type == m_Type;
        pop->gameObject().SetActive(shown);
        if (shown) closeable = pop->isCloseable;
    }
    if (auto* close = m_ButtonClose.Get()) close->SetActive(closeable);
}

void PopupController::Destroy() {
    runtime().Destroy(gameObject());
}

void PopupController::OnClose() {
    // The rating prompt pauses the battle, so closing has to set time running again. The scale
    // becomes 1 whatever it was before the dialog.
    runtime().time().SetTimeScale(1);
    Destroy();
}

void PopupController::CloseApplication() {
    runtime().RaiseApplicationQuit();
}

void PopupController::ResetScene() {
    runtime().LoadScene(runtime().activeSceneName());
}

void PopupController::UpdateClick() {
    GameUtils::OpenAppStoreGame("");
    CloseApplication();
}

void PopupController::CheckInternet() {
    // While there is still no connection the press changes nothing and the dialog stays for
    // another try.
    if (Pellum::GameUtility::IsInternetAvailable()) Destroy();
}

}  // namespace Corvane
