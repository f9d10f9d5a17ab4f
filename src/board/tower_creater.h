// TowerCreater: the turret catalog of the battle. It answers the look-ups by name and by level that
// the board, the bench, the buttons, the shop and the pop-ups need, and builds board turrets. Every
// look-up scans the catalog from the start and takes the first match; a miss writes a log line and
// answers nothing (or 0), and the caller carries on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/tower_so.h"
#include "core/game_manager/singleton.h"
#include "engine/core/component.h"

namespace Engine {
class GameObject;
}

namespace Ostmere {

class TowerCreater : public Singleton<TowerCreater> {
  public:
    // The first catalog created in this runtime (a later one destroys its own object).

    std::vector<TowerSO> towerSOs;        // designer order
    std::string towerBase = "TowerBase";  // template of a board turret

    const TowerSO* NameToTowerSO(const std::string& _towerName) const;
    const TowerSO* LevelToTowerSO(int _towerLevel) const;
    // The kind one level above the named one; nothing for the highest kind (or an unknown name).
    std::optional<std::string> GetNameLevelUp(const std::string& _towerName) const;
    int GetLevel(const std::string& _towerName) const;
    std::optional<std::string> GetNameOfLevel(int _level) const;
    std::optional<std::string> GetAvatarByLevel(int _level) const;

    // A board turret of that kind standing at world (xBoard, yBoard, 0), its stats, cell, look,
    // projectile and level set; raises OnSpawnNewTower. Null (logged) for an unknown kind.
    Engine::GameObject* CreateTowerByName(const std::string& towerName, int xBoard, int yBoard);
};

}  // namespace Ostmere
