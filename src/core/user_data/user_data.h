// UserData: everything the game keeps about a player between runs, held in memory by the game
// manager and written as a whole to the save file "player.corvane" (game_utility.h). Fields are
// in declaration order, which is also their order in the save file; each default is what a fresh
// record starts with. The field table that the save file and JSON mappings share is in
// user_data_fields.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/user_data/quest_values.h"

namespace Ostmere {

struct UserData {
    double playerMoney = 10;
    std::string playerName = "You";
    std::int32_t playerRanking = 15015;
    bool firstInGame = true;
    std::vector<std::string> towerNames = {"Tower_Lv1", "Tower_Lv1"};
    std::vector<std::int32_t> tower_XBoard = {-1, 0};
    std::vector<std::int32_t> tower_YBoard = {0, 0};
    std::vector<std::string> towerUiNames = {"Tower_Lv1"};
    std::vector<std::int32_t> towerUi_Indexs = {0};
    std::vector<std::string> purchasedTower = {"Tower_Lv1", "Tower_Lv2", "Tower_Lv3"};
    // Absent (null in the save file) only in records that never had it; SequenceTower() fills it.
    std::optional<std::vector<std::string>> sequenceTower = std::vector<std::string>{};
    std::int32_t numBoomSkill = 0;
    std::int32_t numFreezeSkill = 0;
    std::int32_t numBoostSkill = 0;
    bool isAgree = false;
    bool isFirstOOA = true;
    float timeScale = 1.1f;
    std::int32_t numGameLose = 0;
    std::int32_t gameIndex = 1;
    std::int32_t waveIndex = 0;
    std::int32_t maxGameIndex = 1;
    std::int32_t maxWaveIndex = 0;
    std::string armyBaseName = "ArmyBase_Lv1";
    std::int32_t wasBought = 0;
    std::int32_t highestLevel = 1;
    std::vector<std::int32_t> wasBoughts = {0};
    std::vector<std::string> unlockedMonsters;
    bool soundOn = true;
    bool vibrateOn = true;
    bool musicOn = true;
    // 100-ns ticks since 0001-01-01; the default is 2001-01-01 00:00.
    std::uint64_t lastSpinTime = 631139040000000000ull;
    std::uint64_t lastRewardWeekTime = 631139040000000000ull;
    std::int32_t lastDay = -1;
    std::int32_t wasPurcharInToday = 0;
    std::int32_t tutorialStep = 1;
    bool successTutorial = false;
    bool successUpgradeBaseTutorial = false;
    bool successAutoSpawnTutorial = false;
    QuestValues questValue;
    std::int32_t currentQuestId = 0;
    std::int32_t questTurn = 0;
    std::string currentRewardType = "Null";

    // Turrets waiting for a free bench slot; an absent list becomes an empty one first.
    std::vector<std::string>& SequenceTower();
    void SetSequenceTower(std::vector<std::string> value) { sequenceTower = std::move(value); }

    // Store the flag and write the save file into the data folder. The overloads without a
    // folder use the current runtime's data folder and write nothing when there is none (an
    // in-memory run).
    void SetIsAgree(bool value, const std::filesystem::path& dataFolder);
    void SetIsAgree(bool value);
    void SetFirstInGame(bool var, const std::filesystem::path& dataFolder);
    void SetFirstInGame(bool var);

    bool operator==(const UserData&) const = default;
};

}  // namespace Ostmere
