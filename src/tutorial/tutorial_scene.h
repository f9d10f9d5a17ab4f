// Builds the lessons into the battle scene: the overlay (dark layer with two holes, the hand, the
// overlay's own hand, the ring over the buy button) in the gameplay screen's tutorial canvas, the
// anchors the steps point at, and the tutorial manager. Build it after the HUD.
#pragma once

#include "engine/core/component.h"
#include "tutorial/tutorial_ui_controller.h"

namespace Engine {
class Runtime;
}

namespace Ostmere {

// The overlay's root; holds the controller the tutorial manager takes when it starts.
class TutorialOverlay : public Engine::Component {
  public:
    Tutorial_UiController controller;
    // Puts the anchors that sit between or over other things (the bench pair, the base's health
    // bar) where those are now.
    void PlaceAnchors();

    Engine::Ref<Engine::GameObject> healthBar;  // the base's, in the world
};

void BuildTutorial(Engine::Runtime& rt);

}  // namespace Ostmere
