// One turret kind of the catalog: designer data, one record per level. Merging two turrets of a
// kind yields the kind one level up. Plain data; the catalog and its lookups live with the board
// (tower_creater.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Ostmere {

struct TowerSO {
    std::string towerName;  // "Tower_Lv1", ...; the key kept in the player record
    int level = 0;          // 1 for the first kind
    std::string visual;     // template of the turret's look, built under the board turret
    std::string avatar;     // art key of the kind's icon (buttons, bench, pop-ups)
    std::string bullet;     // template of the projectile it fires
    int damege = 0;         // damage per hit
    float attackRange = 0;  // world units
    float attackRate = 0;   // shots per second
};

// The catalog file (data/towers.json). The board relies on one kind per level from 1 up without
// gaps and on unique names, so a file that breaks either is refused with the place and the reason
// (Engine::DataError), as is any missing or mistyped field.
std::vector<TowerSO> LoadTowerCatalog(const std::filesystem::path& file);
std::vector<TowerSO> ParseTowerCatalog(const std::string& text, const std::string& name);

}  // namespace Ostmere
