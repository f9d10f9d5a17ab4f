// The maker SDK's dialog and store entry points (its settings file is read by
// core/user_data/sdk_settings).
#pragma once

#include <string>

#include "services/popup_controller.h"

namespace Corvane::GameUtils {

// The resource path of the dialog template.
inline constexpr const char* kDialogTemplate = "UIs/UICanvas";

// Puts one dialog of the kind on screen; returns its controller (null when the template could
// not be made, which the log says).
PopupController* ShowDialog(PopupController::PopupType type);

// Opens the platform store's page of this app. The argument is not used: the page is always the
// app's own, from the service settings.
void OpenAppStoreGame(const std::string& gameId);

}  // namespace Corvane::GameUtils
