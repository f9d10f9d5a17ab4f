// What a player record must hold before the game can use it: lists the save file reader can take,
// board and bench lists that fit the board's cells and the bench's slots, level and wave indices
// that name a wave the spawner can start, and money that is a number.
//
// The loader (game_utility.h) repairs a record with CheckRecord before the game sees it and keeps
// the file aside when something had to be dropped or reset; `ostmere save write` refuses a record
// that would need such a repair. One routine, so a save the tool writes is a save the game plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/user_data/user_data.h"

namespace Ostmere {

// The longest list the save file reader accepts; a longer one makes the file unreadable.
inline constexpr std::size_t kMaxRecordListLength = std::size_t{1} << 16;
// Waves of a level: the wave index runs 0 to 9 while it is played and is 10 only while the card
// of its tenth won wave is open.
inline constexpr std::int32_t kWavesPerLevel = 10;
// Far beyond any level a player reaches, and low enough that the overall wave number (ten a level)
// stays inside 32 bits.
inline constexpr std::int32_t kMaxGameIndex = 100'000'000;

struct RecordRules {
    int gridSize = 1;    // the board's half-width g: cells (x, y) with -g <= x, y <= g
    int benchSlots = 8;  // bench slots 0 .. benchSlots - 1
    // The turret catalog's kinds in level order; empty leaves names and levels unchecked.
    std::vector<std::string> towerKinds;
};

struct RecordFinding {
    std::string field;  // the record field it concerns
    std::string text;   // what was wrong and what the record holds now
    // False for a state the game saves itself and steps on from: the card of a won tenth wave
    // was open when the game was saved, so the record goes on as claiming would have done.
    bool damage = true;
};

// Repairs `data` in place so that every part of the game can use it; one finding per problem
// (dropped entries of one kind are counted in one finding). Empty when the record was whole.
std::vector<RecordFinding> CheckRecord(UserData& data, const RecordRules& rules);

bool AnyDamage(const std::vector<RecordFinding>& findings);

}  // namespace Ostmere
