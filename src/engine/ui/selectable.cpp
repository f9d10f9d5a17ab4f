/*
 * Tracks the press, tints the graphic to match and raises onClick, with IsInteractable gating
 * presses and clicks alike.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CombinedGroupState(gameObject()).interactable;
}

Color Selectable::stateTint() const {
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::Update() {
    if (targetGraphic) targetGraphic->widgetTint = stateTint();
}

void Selectable::OnPointerDown(PointerEventData& /*e*/) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData& /*e*/) {
    // Not gated by IsInteractable, so a control disabled while held does not stay pressed.
    pressed_ = false;
}

void Button::OnPointerClick(PointerEventData& /*e*/) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Raise();
}

}  // namespace Engine
