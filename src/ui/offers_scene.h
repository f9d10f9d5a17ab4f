// Builds the base-upgrade button and the balloon on the HUD, the base-upgrade offer, the four
// reward offers and the two new-unit previews on the panel canvas, wires them into the HUD's
// registry, and adds what `print state` reads of them.
#pragma once

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace Ostmere {

class GamePlayUIController;

void BuildOffers(Engine::Runtime& rt, Engine::GameObject& hudCanvas, GamePlayUIController& hud);

}  // namespace Ostmere
