// The physics layers of the battle and who meets whom: projectiles hit enemies, enemies bump into
// the base; enemies walk through each other and nothing else touches a turret.
#pragma once

namespace Engine {
class Runtime;
}

namespace Ostmere {

// The physics layers of the board's turrets. The battle names them here, with its own, because
// turrets and their projectiles are battle objects that the board merely holds.
struct BoardLayers {
    static constexpr int kTower = 6;      // turrets standing on the board
    static constexpr int kBullet = 7;     // their projectiles
    static constexpr int kDragTower = 8;  // a turret the player is holding
    static constexpr const char* kTowerName = "Tower";
    static constexpr const char* kBulletName = "Bullet";
    static constexpr const char* kDragTowerName = "DragTower";
};

struct CombatLayers {
    static constexpr int kEnemy = 9;
    static constexpr int kArmyBase = 10;
    static constexpr const char* kEnemyName = "Enemy";
    static constexpr const char* kArmyBaseName = "ArmyBase";

    // Names the board's and the battle's layers (once) and sets the collision matrix.
    static void Define(Engine::Runtime& rt);
};

}  // namespace Ostmere
