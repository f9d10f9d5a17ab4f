/*
 * Flips and stores an on/off state; Set ignores an equal value and updates state and graphic
 * before listeners run.
 */
#include "engine/ui/toggle.h"

namespace Engine {

void Toggle::OnPointerClick(PointerEventData& /*e*/) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateGraphic();
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::UpdateGraphic() {
    if (graphic) graphic->rendererAlpha = isOn_ ? 1.0f : 0.0f;
}

}  // namespace Engine
