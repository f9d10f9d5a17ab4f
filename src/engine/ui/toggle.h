// An on/off switch. A click flips isOn; the check graphic shows while on (through its
// rendererAlpha, so game code may still colour it).
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace Engine {

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Graphic* graphic = nullptr;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged only when the state changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override { UpdateGraphic(); }

  private:
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace Engine
