/*
 * Opens dialogs and the store page for the rest of the services. ShowDialog registers the template
 * on demand, makes an instance and marks it with the wanted kind; the caller need not prepare
 * anything.
 */
#include "services/game_utils.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "platform/services.h"
#include "services/dialog_template.h"

namespace Corvane::GameUtils {

PopupController* ShowDialog(PopupController::PopupType type) {
    auto& rt = Engine::Runtime::Current();
    RegisterDialogTemplate(rt);
    Engine::GameObject* dialog = rt.Instantiate(kDialogTemplate);
    if (!dialog) return nullptr;
    auto* popup = dialog->GetComponent<PopupController>();
    if (!popup) {
        Engine::LogError("{} has no PopupController at its root", kDialogTemplate);
        rt.Destroy(dialog);
        return nullptr;
    }
    // Has to be set before the controller's Start, where UpdateUI picks the panel by it; otherwise
    // the default, SIMPLE, would be shown.
    popup->m_Type = type;
    return popup;
}

void OpenAppStoreGame(const std::string& /*gameId*/) {
    auto& services = Ostmere::Platform::Services();
    const std::string& page = services.StorePageUrl();
    if (!services.browser || !services.browser->OpenURL(page))
        Engine::LogWarning("The store page {} could not be opened", page);
}

}  // namespace Corvane::GameUtils
