// The consent panel of the first start: a sentence with two blue links to the maker's terms and
// privacy page, a tick box and a continue button. Continuing records the consent and writes the
// save file at once, so a kill right after cannot lose it; the panel is never shown again.
//
// Closing it leaves the battle paused (the opening set the time scale to 0): the merge lesson,
// which waits for the consent, takes the time scale over from there.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"
#include "ui/ui_handler.h"

namespace Engine {
class Text;
class Toggle;
}  // namespace Engine

namespace Ostmere {

struct PrivacyPolicyLinks {
    // Whether a lesson takes the paused battle's time scale over once consent is given.
    // Unconnected: none does, so the closing panel gives back the time scale it found.
    std::function<bool()> lessonTakesTimeScale;

    static PrivacyPolicyLinks& Current();  // of the current runtime
};

class PrivacyPolicyUIHandler : public UiHandler, public Engine::IPointerClickHandler {
  public:
    using ContinueEvent = Engine::OwnedEvent<void(), PrivacyPolicyUIHandler>;

    Engine::Ref<Engine::Text> title;
    std::string des = "To continue playing, you need to confirm that you agree our studio's ";
    std::string termsLink;  // both links open the privacy page of the settings
    std::string des2 = " and have read our ";
    std::string privacyLink;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::GameObject> grayBtn;  // designer wiring; the panel leaves it alone
    bool isAgree = false;

    // Raised after the player has accepted.
    static ContinueEvent& OnContinueBtnClick();

    // A link tag around blue words; `address` is used as it is.
    static std::string LinkMarkup(const std::string& address, const std::string& words);

    void ContinueBtn();
    void OnToggleValueChange();
    void OnPointerClick(Engine::PointerEventData& e) override;
    void TurnOn(std::string value) override;
    using UiHandler::TurnOn;
    void TurnOff() override;

    void Awake() override;
    void Start() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;

  private:
    bool closing_ = false;
};

}  // namespace Ostmere
