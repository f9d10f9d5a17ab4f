// The battle's object templates, built from the art index (assets/manifest.json and
// assets/enemies/looks.json): the board turret "TowerBase" with one model per turret kind
// ("TowerModel_LvN"), the projectiles ("Bullet_<Kind>") with their muzzle and impact effects,
// the enemy "Enemy" with one model per look ("EnemyModel_<Look>"), the bomb and explosion.
#pragma once

namespace Engine {
class Runtime;
}

namespace Ostmere {

// Registers every template once per runtime; throws Engine::DataError on a broken art index.
void RegisterCombatTemplates(Engine::Runtime& rt);

}  // namespace Ostmere
