// UiHandler: the base of every pop-up panel. For now a panel only shows and hides its own scene
// object; the pause of the battle while a panel is open, the fades on real time and the panel's
// own opening sequence are added here by the panels work, which builds on this class.
#pragma once

#include <any>

#include "engine/core/component.h"

namespace Ostmere {

class UiHandler : public Engine::Component {
  public:
    float fadeInDur = 0;   // designer data
    float fadeOutDur = 0;  // designer data

    // Opens the panel; the value is handed on untyped (a monster's name, for instance).
    virtual void TurnOn(std::any value);
    virtual void TurnOn() { TurnOn(std::any{}); }
    virtual void TurnOff();
};

}  // namespace Ostmere
