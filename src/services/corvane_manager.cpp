/*
 * Connects the game's screens to the rating and connection dialogs and sets up notifications when
 * the run starts. OnSingletonAwake installs two link callbacks and a state report listing the open
 * dialogs; OnDestroy takes all three away again. The linked_ flag ties the two together, so only
 * an instance that installed them removes them.
 */
#include "services/corvane_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/prefs.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "services/game_utils.h"
#include "services/notification_handler.h"
#include "services/rate_controller.h"
#include "ui/event_observer.h"
#include "ui/game_play_ui_controller.h"
#include "ui/ui_handler.h"

namespace Corvane {

namespace {

using PopupType = PopupController::PopupType;

constexpr const char* kIsRateDoneKey = "IsRateDone";

// Open panels that are not PopupController objects are skipped by the cast, which yields null for
// them.
std::vector<PopupController*> OpenDialogs(Engine::Runtime& rt) {
    std::vector<PopupController*> out;
    for (auto* panel : Ostmere::UiHandler::OpenPanels(rt))
        if (auto* popup = dynamic_cast<PopupController*>(panel)) out.push_back(popup);
    return out;
}

// The battle screen checks the connection when it starts and before each end card; offline,
// one notice is enough — a second one under the first would only need a second retry.
void ShowConnectionRequired() {
    for (auto* popup : OpenDialogs(Engine::Runtime::Current()))
        if (popup->m_Type == PopupType::CONNECTION_REQUIRED) return;
    GameUtils::ShowDialog(PopupType::CONNECTION_REQUIRED);
}

}  // namespace

bool CorvaneManager::IsRateDone() {
    // A missing key reads as 0, so the player counts as not having rated until 1 is stored.
    return Engine::Runtime::Current().prefs().GetInt(kIsRateDoneKey, 0) == 1;
}

void CorvaneManager::SetIsRateDone(bool value) {
    Engine::Runtime::Current().prefs().SetInt(kIsRateDoneKey, value ? 1 : 0);
}

void CorvaneManager::ShowRatePopup() {
    // Checked before the time scale changes, so a player who has already rated never gets a paused
    // game without a dialog.
    if (IsRateDone()) return;
    // Scaled time stops while the dialog is up; this class does not set it running again.
    runtime().time().SetTimeScale(0);
    GameUtils::ShowDialog(PopupType::RATE);
}

void CorvaneManager::OnSingletonAwake() {
    linked_ = true;
    Ostmere::EventObserverLinks::Current().showRatePopup = [] {
        // The manager is looked up at call time rather than captured, so the callback does nothing
        // when there is none.
        if (auto* manager = Instance()) manager->ShowRatePopup();
    };
    Ostmere::HudLinks::Current().showConnectionDialog = [] { ShowConnectionRequired(); };
    // The report captures this, so its token is kept for OnDestroy to remove it before the object
    // is gone.
    report_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        nlohmann::json dialogs = nlohmann::json::array();
        for (auto* popup : OpenDialogs(runtime())) {
            nlohmann::json d{{"type", PopupController::TypeName(popup->m_Type)}};
            if (popup->m_Type == PopupType::RATE)
                if (auto* rate = popup->gameObject().GetComponentInChildren<RateController>(true))
                    d["litStars"] = rate->LitCount();
            dialogs.push_back(std::move(d));
        }
        out["dialogs"] = std::move(dialogs);
    });
}

void CorvaneManager::Start() {
    // A duplicate destroys itself on creation; only the run's one manager sets up the reminder.
    if (Instance() != this) return;
    CorvaneClient::Initialize();
}

void CorvaneManager::OnDestroy() {
    // A duplicate that never linked must leave here, or it would clear the live manager's
    // callbacks.
    if (!linked_) return;
    Ostmere::EventObserverLinks::Current().showRatePopup = nullptr;
    Ostmere::HudLinks::Current().showConnectionDialog = nullptr;
    runtime().Get<Engine::StateReport>().Remove(report_);
}

void CorvaneClient::Initialize() {
    NotificationHandler::NotificationInitialize();
}

}  // namespace Corvane
