/*
 * Implements the record's setters that save at once, and the access to its optional list. Each
 * setter changes the flag before it writes the whole record, so the file gets the new value, and
 * memory keeps it even when the write fails.
 */
#include "core/user_data/user_data.h"

#include "core/user_data/save_file.h"
#include "engine/core/runtime.h"

namespace Ostmere {

namespace {
void SaveToCurrentRuntime(const UserData& data) {
    if (Engine::Runtime* rt = Engine::Runtime::TryCurrent())
        Pellum::GameUtility::SaveRunPlayerData(data, *rt);
}
}  // namespace

std::vector<std::string>& UserData::SequenceTower() {
    // Dereferencing an empty optional is undefined, so the list is created first.
    if (!sequenceTower) sequenceTower.emplace();
    return *sequenceTower;
}

void UserData::SetIsAgree(bool value, const std::filesystem::path& dataFolder) {
    isAgree = value;
    Pellum::GameUtility::SavePlayerData(*this, dataFolder);
}

void UserData::SetIsAgree(bool value) {
    isAgree = value;
    SaveToCurrentRuntime(*this);
}

void UserData::SetFirstInGame(bool var, const std::filesystem::path& dataFolder) {
    firstInGame = var;
    Pellum::GameUtility::SavePlayerData(*this, dataFolder);
}

void UserData::SetFirstInGame(bool var) {
    firstInGame = var;
    SaveToCurrentRuntime(*this);
}

}  // namespace Ostmere
