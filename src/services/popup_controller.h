// The maker's generic dialog. One template ("UIs/UICanvas", built in dialog_template) holds a
// content panel for every kind; PopupController at its root shows the panel of the kind it was
// opened for and, when that panel allows it, the close button. The panels' buttons call the
// operations below. A dialog lives until one of them destroys it; several may be open at once.
//
//   Corvane::GameUtils::ShowDialog(Corvane::PopupController::PopupType::CONNECTION_REQUIRED);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "ui/ui_handler.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Corvane {

class CorvanePopup;

class PopupController : public Ostmere::UiHandler {
  public:
    enum class PopupType : std::int32_t {
        SIMPLE = 0,
        LACK_OF_RESOURCE = 1,
        PROGRESS = 2,
        CONFIRM_PURCHASED = 3,
        BONUS = 4,
        REWARD = 5,
        RATE = 6,
        UPDATE = 7,
        CONNECTION_REQUIRED = 8,
    };
    static constexpr int kPopupTypeCount = 9;
    // The member's name ("RATE"), as `print state` shows it.
    static const char* TypeName(PopupType type);

    // ---- designer data ----
    std::vector<Engine::Ref<CorvanePopup>> m_Pops;
    Engine::Ref<Engine::GameObject> m_ButtonClose;
    Engine::Ref<Engine::RectTransform> frame;  // pops in when the dialog appears
    PopupType m_Type = PopupType::SIMPLE;      // set by ShowDialog
    bool isGift = false;                       // not used

    // Shows exactly the panel of m_Type, and the close button when that panel is closeable.
    void UpdateUI();

    // ---- button operations ----
    void OnClose();
    void CloseApplication();
    void ResetScene();
    void UpdateClick();
    void CheckInternet();
    void OnRateButtonClick() {}
    void OnUpdateButtonClick() {}

    // Destroys the dialog (the root of its instance).
    void Destroy();

    std::string PanelName() const override { return "PopupController"; }
    void Start() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;
};

// One content panel of the dialog.
class CorvanePopup : public Engine::Component {
  public:
    PopupController::PopupType type = PopupController::PopupType::SIMPLE;
    bool isCloseable = false;  // the close button is shown with this panel
};

}  // namespace Corvane
