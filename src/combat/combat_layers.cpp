#include "combat/combat_layers.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics_layers.h"

namespace Ostmere {

void CombatLayers::Define(Engine::Runtime& rt) {
    auto& layers = rt.Get<Engine::PhysicsLayers>();
    auto name = [&](int index, const char* n) {
        if (layers.LayerToName(index).empty()) layers.DefineLayer(index, n);
    };
    name(BoardLayers::kTower, BoardLayers::kTowerName);
    name(BoardLayers::kBullet, BoardLayers::kBulletName);
    name(BoardLayers::kDragTower, BoardLayers::kDragTowerName);
    name(kEnemy, kEnemyName);
    name(kArmyBase, kArmyBaseName);

    // Only two pairs of the battle meet: projectile–enemy and enemy–base. Everything else is
    // switched off, which also keeps the contact search small with hundreds of enemies about.
    const int battle[] = {BoardLayers::kTower, BoardLayers::kBullet, BoardLayers::kDragTower,
                          kEnemy, kArmyBase};
    for (int a : battle)
        for (int b : battle)
            layers.IgnoreLayerCollision(a, b, true);
    layers.IgnoreLayerCollision(BoardLayers::kBullet, kEnemy, false);
    layers.IgnoreLayerCollision(kEnemy, kArmyBase, false);
}

}  // namespace Ostmere
