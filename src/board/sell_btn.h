// SellBtn: the discard target. A board or bench turret dropped on it is thrown away (nothing is
// paid back); the button pops and asks for a paced interstitial. Its recycle icon wiggles now and
// then so the player notices it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Ostmere {

class SellBtn : public Engine::Component {
  public:
    Engine::Ref<Engine::GameObject> recycleIcon;

    // Run after the dropped turret has been removed.
    void Sell();

    void Start() override;
};

}  // namespace Ostmere
