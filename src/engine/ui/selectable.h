// Pressable controls. A Selectable is interactable when its own flag is set and every CanvasGroup
// above it allows interaction; a control that is not interactable ignores the pointer (the event
// still stops at it, the way a greyed-out button swallows a tap).
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    bool interactable = true;
    // Tinted by state when set: normalColor, pressedColor or disabledColor goes into the graphic's
    // widgetTint (the widget never overwrites the graphic's own colour).
    Graphic* targetGraphic = nullptr;
    Color normalColor = Color::White();
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // The tint for the current state; written into targetGraphic every frame.
    Color stateTint() const;
    void Update() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // What a click does, without the pointer (keyboard, scripts, tests).
    void Press();
};

}  // namespace Engine
