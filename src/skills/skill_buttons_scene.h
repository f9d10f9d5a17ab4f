// Builds the three skill buttons into the gameplay screen's canvas: a column on the right edge,
// beside the board. Each button has its face and icon, the radial cooldown cover with its
// countdown, the charge badge and the advertisement badge; the bomb button has the hand hint.
#pragma once

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace Ostmere {

void BuildSkillButtons(Engine::Runtime& rt, Engine::GameObject& canvas);

}  // namespace Ostmere
