/*
 * Answers questions about turret kinds from one in-memory list and builds board turrets from it.
 * The look-ups are plain scans that leave the list unchanged. Building goes from name to record to
 * template instance, then copies the record's values into the instance's controller and announces
 * the new turret last, so listeners run once the controller is filled in.
 */
#include "board/tower_creater.h"

#include "combat/tower_controller.h"
#include "core/event_manager.h"
#include "core/utility/log_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Ostmere {

// The result points into towerSOs itself, so it stays good only as long as that vector is not
// resized or replaced.
const TowerSO* TowerCreater::NameToTowerSO(const std::string& _towerName) const {
    for (const TowerSO& so : towerSOs)
        if (so.towerName == _towerName) return &so;
    LogUtils::Log("Not find" + _towerName);
    return nullptr;
}

const TowerSO* TowerCreater::LevelToTowerSO(int _towerLevel) const {
    for (const TowerSO& so : towerSOs)
        if (so.level == _towerLevel) return &so;
    LogUtils::Log(fmt::format("Not find lv {}", _towerLevel));
    return nullptr;
}

// Works in two scans: the first finds the named kind, the second finds the kind whose level is one
// higher. With levels 1 to 3, the level 2 name gives the level 3 name, and the level 3 name gives
// nothing. Neither miss is logged, and the caller cannot tell the top kind from an unknown name.
std::optional<std::string> TowerCreater::GetNameLevelUp(const std::string& _towerName) const {
    const TowerSO* current = nullptr;
    for (const TowerSO& so : towerSOs)
        if (so.towerName == _towerName) {
            current = &so;
            break;
        }
    if (!current) return std::nullopt;
    for (const TowerSO& so : towerSOs)
        if (so.level == current->level + 1) return so.towerName;
    return std::nullopt;
}

int TowerCreater::GetLevel(const std::string& _towerName) const {
    for (const TowerSO& so : towerSOs)
        if (so.towerName == _towerName) return so.level;
    LogUtils::Log("No finded" + _towerName);
    // Loaded catalogs number their levels from 1, so 0 cannot be mistaken for a real kind.
    return 0;
}

std::optional<std::string> TowerCreater::GetNameOfLevel(int _level) const {
    // The record's asset name is its towerName: the name handed out is looked up again by it.
    for (const TowerSO& so : towerSOs)
        if (so.level == _level) return so.towerName;
    LogUtils::Log(fmt::format("No finded{}", _level));
    return std::nullopt;
}

std::optional<std::string> TowerCreater::GetAvatarByLevel(int _level) const {
    for (const TowerSO& so : towerSOs)
        if (so.level == _level) return so.avatar;
    LogUtils::Log(fmt::format("No finded{}", _level));
    return std::nullopt;
}

Engine::GameObject* TowerCreater::CreateTowerByName(const std::string& towerName, int xBoard,
                                                    int yBoard) {
    const TowerSO* so = NameToTowerSO(towerName);
    if (!so) return nullptr;
    Engine::GameObject* tower = runtime().Instantiate(towerBase);
    if (!tower) return nullptr;
    tower->transform().SetPosition({static_cast<float>(xBoard), static_cast<float>(yBoard), 0});
    tower->transform().SetLocalEulerAngles({0, 0, 0});
    auto* controller = tower->GetComponent<TowerController>();
    if (!controller) {
        LogUtils::Log("the board turret template has no turret controller: " + towerBase);
        // The instance already stands on its cell by now, so it has to be removed before giving
        // up; otherwise a turret without a controller would stay on the board.
        runtime().Destroy(tower);
        return nullptr;
    }
    ITowerStats& stats = *controller;
    stats.SetStats(so->towerName, so->damege, so->attackRange, so->attackRate);
    controller->x_Board = xBoard;
    controller->y_Board = yBoard;
    controller->SpawnVisual(so->visual);
    controller->bullet = so->bullet;
    controller->SetLevel(so->level);
    // The catalog's record outlives the event: listeners may keep a reference.
    EventManager::OnSpawnNewTower().Raise(*so);
    return tower;
}

}  // namespace Ostmere
