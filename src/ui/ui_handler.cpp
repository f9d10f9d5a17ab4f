#include "ui/ui_handler.h"

#include "engine/core/game_object.h"

namespace Ostmere {

void UiHandler::TurnOn(std::any /*value*/) {
    gameObject().SetActive(true);
}

void UiHandler::TurnOff() {
    gameObject().SetActive(false);
}

}  // namespace Ostmere
