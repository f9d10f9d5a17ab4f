// Builds the panels of the gameplay screen: the win and lose cards with the handler that opens
// them, the settings panel with its three switches, the shop, the monster book and the privacy
// consent; wires them into the HUD's registry.
#pragma once

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace Ostmere {

class GamePlayUIController;
class SettingUIHandler;

void BuildMatchPanels(Engine::Runtime& rt, GamePlayUIController& hud);
// The settings panel; the battle's has a Home button that leaves for the home screen.
SettingUIHandler& BuildSettingsPanel(Engine::Runtime& rt, Engine::GameObject& canvas,
                                     bool homeButton);

}  // namespace Ostmere
