// Builds the panels of the gameplay screen: the win and lose cards with the handler that opens
// them, and the settings panel with its three switches; wires them into the HUD's registry.
#pragma once

namespace Engine {
class Runtime;
}

namespace Ostmere {

class GamePlayUIController;

void BuildMatchPanels(Engine::Runtime& rt, GamePlayUIController& hud);

}  // namespace Ostmere
