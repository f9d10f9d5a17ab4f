// Saving and loading the player record: the file "player.corvane" in the data folder.
//
// A save goes through a temporary file in the same folder, flushed to disk and renamed over the
// old one, so an interrupted write leaves the last good save in place. A save that cannot be read
// (cut short, garbled, another class, hostile) is never deleted or overwritten: it is renamed to
// "player.corvane.bad" (".bad1", ".bad2", … when that exists), one log line says so and where it
// went, and the game starts with a fresh record. A save that reads but lacks members of the record
// or holds what the game cannot use (CheckRecord) is kept aside the same way; the game goes on
// from what could be read and saves that at once in the file's place.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/user_data/record_rules.h"
#include "core/user_data/user_data.h"

namespace Pellum::GameUtility {

inline constexpr std::string_view kPlayerFileName = "player.corvane";

std::filesystem::path PlayerDataPath(const std::filesystem::path& dataFolder);

// Writes the record; false (and an error in the log) when the file could not be written.
bool SavePlayerData(const Ostmere::UserData& data, const std::filesystem::path& dataFolder);

// The saved record, or a fresh one when there is no save file or it cannot be read, held to the
// rules (record_rules.h).
Ostmere::UserData LoadPlayerData(const std::filesystem::path& dataFolder,
                                 const Ostmere::RecordRules& rules = {});

}  // namespace Pellum::GameUtility
