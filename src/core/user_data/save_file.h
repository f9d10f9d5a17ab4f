// Saving and loading the player record: the file "player.corvane" in the data folder.
//
// A save goes through a temporary file in the same folder, flushed to disk and renamed over the
// old one, so an interrupted write leaves the last good save in place. A save that cannot be read
// (cut short, garbled, another class, hostile) is never deleted or overwritten: it is renamed to
// "player.corvane.bad" (".bad1", ".bad2", … when that exists), one log line says so and where it
// went, and the game starts with a fresh record. A save that reads but lacks members of the record
// or holds what the game cannot use (CheckRecord) is kept aside the same way; the game goes on
// from what could be read and saves that at once in the file's place.
// A save the game may not open at all (permission, an input/output error, a directory or a pipe
// in its place) says nothing about its content: it is left exactly where it is and the run,
// playing on with a fresh record, never saves over it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/user_data/record_rules.h"
#include "core/user_data/user_data.h"

namespace Engine {
class Runtime;
}

namespace Pellum::GameUtility {

inline constexpr std::string_view kPlayerFileName = "player.corvane";

std::filesystem::path PlayerDataPath(const std::filesystem::path& dataFolder);

// Writes the record; false (and an error in the log) when the file could not be written.
bool SavePlayerData(const Ostmere::UserData& data, const std::filesystem::path& dataFolder);

// Why a run must not write its save file, empty when it may. Kept in the runtime context.
struct SaveHold {
    std::string reason;
};

// The saved record, or a fresh one when there is no save file or it cannot be read, held to the
// rules (record_rules.h). When the file is there but could not be opened, hold (if given)
// receives the reason later saves must not replace it. Temporaries left by saves that were
// killed are removed first.
Ostmere::UserData LoadPlayerData(const std::filesystem::path& dataFolder,
                                 const Ostmere::RecordRules& rules = {}, SaveHold* hold = nullptr);

// The save of a running game: the record written into its data folder, unless the run keeps no
// files (an empty folder: an in-memory run) or holds the file back (hold set). Returns what kept
// the record from the disk, empty when it was written or the run keeps no files; the log says
// the same.
std::string SaveRunPlayerData(const Ostmere::UserData& data,
                              const std::filesystem::path& dataFolder, const SaveHold* hold);
// The same with the folder and the hold of the runtime.
std::string SaveRunPlayerData(const Ostmere::UserData& data, Engine::Runtime& rt);

}  // namespace Pellum::GameUtility
