// The physics layers of the battle and who meets whom: projectiles hit enemies, enemies bump into
// the base; enemies walk through each other and nothing else touches a turret.
#pragma once

namespace Engine {
class Runtime;
}

namespace Ostmere {

struct CombatLayers {
    static constexpr int kEnemy = 9;
    static constexpr int kArmyBase = 10;
    static constexpr const char* kEnemyName = "Enemy";
    static constexpr const char* kArmyBaseName = "ArmyBase";

    // Names the board's and the battle's layers (once) and sets the collision matrix.
    static void Define(Engine::Runtime& rt);
};

}  // namespace Ostmere
