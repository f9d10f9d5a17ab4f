#include "core/user_data/save_file.h"

#include <system_error>

#include "core/user_data/user_data_nrbf.h"
#include "engine/core/file_util.h"
#include "engine/core/log.h"

namespace Pellum::GameUtility {

namespace fs = std::filesystem;

fs::path PlayerDataPath(const fs::path& dataFolder) {
    return dataFolder / kPlayerFileName;
}

bool SavePlayerData(const Ostmere::UserData& data, const fs::path& dataFolder) {
    fs::path path = PlayerDataPath(dataFolder);
    std::string error = Engine::WriteFileAtomically(path, Ostmere::UserDataToNrbf(data));
    if (error.empty()) return true;
    Engine::LogError("The game could not be saved to {}: {}", path.string(), error);
    return false;
}

Ostmere::UserData LoadPlayerData(const fs::path& dataFolder) {
    fs::path path = PlayerDataPath(dataFolder);
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        Engine::LogWarning("Saved file not found in {} Generate Zero Data", path.string());
        return {};
    }
    Engine::LogInfo("Saved file found in {}", path.string());

    std::string problem;
    if (auto bytes = Engine::ReadWholeFile(path)) {
        auto record = Ostmere::UserDataFromNrbfBytes(*bytes);
        if (record) {
            for (const std::string& fix : Ostmere::RepairInvariants(*record))
                Engine::LogWarning("The save file {} was inconsistent: {}", path.string(), fix);
            return std::move(*record);
        }
        problem = record.error().ToString();
    } else {
        problem = "it cannot be opened or is far too large";
    }
    fs::path aside = Engine::KeepAside(path);
    if (aside.empty()) {
        Engine::LogError(
            "The save file {} cannot be read ({}) and could not be moved aside; the "
            "game starts with a fresh record",
            path.string(), problem);
    } else {
        Engine::LogError(
            "The save file {} cannot be read ({}); it was kept as {} and the game "
            "starts with a fresh record",
            path.string(), problem, aside.string());
    }
    return {};
}

}  // namespace Pellum::GameUtility
