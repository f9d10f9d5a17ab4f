// The battle's part of the battle scene: the army base with its walls and effects, the wave
// spawner with its designer data, the effect manager and the pools they share.
#pragma once

namespace Engine {
class Runtime;
}

namespace Ostmere {

// Adds the combat objects to the scene being built. Throws Engine::DataError on broken designer
// data (data/enemies.json, enemy_visuals.json, levels.json, army_bases.json).
void BuildCombat(Engine::Runtime& rt);

}  // namespace Ostmere
