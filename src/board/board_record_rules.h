// The rules a player record is held to (core/user_data/record_rules.h), taken from what the board
// and the bench really hold: the grid's size, the bench's slots and the turret catalog.
#pragma once

#include <filesystem>
#include <vector>

#include "board/tower_so.h"
#include "core/user_data/record_rules.h"

namespace Ostmere {

RecordRules BoardRecordRules(const std::vector<TowerSO>& catalog);
// With the catalog of the designer data file; throws Engine::DataError when it is broken.
RecordRules BoardRecordRules(const std::filesystem::path& catalogFile);

}  // namespace Ostmere
