// UiHandler: the base of every pop-up panel. Opening a panel pauses the battle (time scale 0) and
// fades the panel in on real time; closing it puts back the time scale that this panel found when
// it opened and fades it out, deactivating it once the fade ends. Each panel writes its opening
// as a routine (OnTurnOn) that the base starts after the fade has begun.
//
// Panels that open on top of each other keep the battle paused until the last of them closes: the
// second one found 0; when the first closes before it, it hands the scale it saved on to the second
// instead of putting it back under a panel still on screen (putting it back let the battle run
// under the second panel, and the second one's 0 then froze the game for good once it closed).
//
// Reopening a panel during its fade-out is safe: the pending fade-out (and the deactivation at its
// end) is cancelled, so the panel stays open. Likewise a fresh OnTurnOn replaces a running one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class CanvasGroup;
class Runtime;
}  // namespace Engine

namespace Ostmere {

class UiHandler : public Engine::Component {
  public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;  // wired in the scene; added when missing
    float fadeInDur = 0;                           // designer data
    float fadeOutDur = 0;                          // designer data
    float currentTimeScale = 1;                    // saved by the last TurnOn

    // Opens the panel. The value names what the panel opens for (the new-monster preview gets the
    // met monster's name) and is handed on to OnTurnOn; every other panel opens with none.
    virtual void TurnOn(std::string value);
    void TurnOn() { TurnOn(std::string{}); }
    virtual void TurnOff();

    // The panel's class name as `print state` lists it; the dynamic type by default.
    virtual std::string PanelName() const;
    // Shown: active in the hierarchy.
    bool IsOpen() const;
    // The order in which panels came on screen: a later one lies over an earlier one.
    std::uint64_t OpenedOrder() const { return openedOrder_; }
    // Closed and still fading out: it covers the screen a moment longer but has been answered.
    virtual bool IsClosing() const { return IsOpen() && closingOut_; }

    // Every panel of the runtime that is open now, in creation order.
    static std::vector<UiHandler*> OpenPanels(Engine::Runtime& rt);
    // Their class names, as `print state` lists them under openPanels.
    static std::vector<std::string> OpenPanelNames(Engine::Runtime& rt);
    // The first open panel of the given kind, or null.
    template <class Panel>
    static Panel* FirstOpen(Engine::Runtime& rt) {
        for (UiHandler* p : OpenPanels(rt))
            if (auto* c = dynamic_cast<Panel*>(p)) return c;
        return nullptr;
    }
    // The UiHandler among the object's ancestors (the object included), or null: the bench ignores
    // pointer input over an open panel.
    static UiHandler* FindInParents(Engine::GameObject& object);

    void Awake() override;
    void OnDestroy() override;

  protected:
    // The panel's own opening, run as a routine owned by the panel.
    virtual Engine::Routine OnTurnOn(std::string value) = 0;

    // Puts back the time scale this panel found when it opened or, while a panel opened after it is
    // still up, hands that scale on to the next of them; a 0 it found is not put back once the
    // game has been resumed under it. Every closing goes through here.
    void GiveBackTimeScale();

  private:
    Engine::CanvasGroup& Group();
    bool closingOut_ = false;
    std::uint64_t openedOrder_ = 0;
    Engine::RoutineHandle opening_;
};

}  // namespace Ostmere
