// The levels of the designer data: a level is an ordered list of waves, a wave a set of armies
// released together, an army a number of enemies of one kind and look released one by one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "combat/enemy_data.h"

namespace Ostmere {

struct EnemyArmy {
    EnemyType enemyType = EnemyType::Normal;
    EnemyVisualName enemyVisualName = EnemyVisualName::Bob;
    int amount = 0;
    float startDelay = 0;
    float delayTime = 0;
};

struct Wave {
    std::vector<EnemyArmy> enemyArmies;
    float rewardWin = 0;
    float rewardLose = 0;
    float timeMiddleWave = 0;
    float constEarn = 0;

    bool HaveBoss() const {
        for (const auto& a : enemyArmies)
            if (a.enemyType == EnemyType::Boss) return true;
        return false;
    }
};

struct LevelSO {
    int level = 0;
    std::vector<Wave> waves;
};

// data/levels.json. The end cards count ten waves to a level (and read wave 8 of the previous
// level for the first wave's win reward), so every level must hold exactly ten.
std::vector<LevelSO> ParseLevelSOs(const std::string& text, const std::string& name);
std::vector<LevelSO> LoadLevelSOs(const std::filesystem::path& file);

}  // namespace Ostmere
