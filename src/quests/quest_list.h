// The designer's quest list (data/quests.json), in the order quests are given. Each entry names
// its kind ("Cumulative" or "Restart"), the text the quest strip shows, its target formula and
// its counted values. Only the keys the game sends (QuestKeys::kAll) may be counted: a key that
// nothing sends would leave a quest that can never be finished, so such a list is refused when it
// is read, with the file and the place inside it named.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "quests/simple_quest_so.h"

namespace Ostmere {

namespace QuestKeys {
inline constexpr const char* GiveCoin = "GiveCoin";
inline constexpr const char* KillEnemy = "KillEnemy";
inline constexpr const char* MergeTurret = "MergeTurret";
inline constexpr const char* CompleteLevel = "CompleteLevel";
inline constexpr const char* HighestTurretLevel = "HighestTurretLevel";
inline constexpr std::array<const char*, 5> kAll{GiveCoin, KillEnemy, MergeTurret, CompleteLevel,
                                                 HighestTurretLevel};
}  // namespace QuestKeys

using QuestList = std::vector<std::unique_ptr<SimpleQuestSO>>;

namespace QuestListData {
inline constexpr const char* kDataFile = "quests.json";
QuestList Load(const std::filesystem::path& file);  // throws Engine::DataError
QuestList Parse(const std::string& text, const std::string& name);
}  // namespace QuestListData

}  // namespace Ostmere
