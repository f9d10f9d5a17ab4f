// The maker SDK's settings file "settings.corvane" in the data folder. The game only reads it;
// when there is none, the settings come from the designer asset "CorvaneGameConfig"
// (data/corvane_game_config.json), or are the record's own defaults when that is missing too.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/user_data/corvane_game_config.h"

namespace Corvane::GameUtils {

inline constexpr std::string_view kSettingsFileName = "settings.corvane";
// The designer asset's file under the resource root's data/ folder.
inline constexpr std::string_view kGameConfigAssetFile = "corvane_game_config.json";

// The settings; nullopt (with an error in the log) when the file exists but cannot be read or
// holds another class. `configAsset` is the asset's full path; a broken asset throws
// Engine::DataError.
std::optional<CorvaneGameConfig> LoadSDKSettings(const std::filesystem::path& dataFolder,
                                                 const std::filesystem::path& configAsset);

// Writes a copy of the record to the settings file (atomically, like the save file).
bool SaveSDKSettings(const CorvaneGameConfig& data, const std::filesystem::path& dataFolder);

}  // namespace Corvane::GameUtils
