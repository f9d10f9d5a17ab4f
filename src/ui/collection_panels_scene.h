// Builds the panels of the shop, the monster book and the privacy consent, and the HUD buttons
// of the shop and the book. The home screen shares the book and the settings with the battle.
#pragma once

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace Ostmere {

class MonstersBookUIHandler;
class PrivacyPolicyUIHandler;
class ShopUIHandler;

ShopUIHandler& BuildShopPanel(Engine::Runtime& rt, Engine::GameObject& canvas);
MonstersBookUIHandler& BuildMonsterBookPanel(Engine::Runtime& rt, Engine::GameObject& canvas);
PrivacyPolicyUIHandler& BuildPrivacyPanel(Engine::Runtime& rt, Engine::GameObject& canvas);
// ShopBtn and MonsterDictionaryBtn on the left edge of the HUD, each with its "new" dot.
void BuildShopAndBookButtons(Engine::Runtime& rt, Engine::GameObject& hudCanvas);

}  // namespace Ostmere
