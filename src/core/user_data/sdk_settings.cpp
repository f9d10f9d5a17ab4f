/*
 * Loads the settings record from the data folder, or builds one from the designer asset when there
 * is no settings file, and writes a record back to that folder. A settings file that exists but
 * fails to open or decode ends the load with nullopt, so the asset replaces only a file that was
 * not found.
 */
#include "core/user_data/sdk_settings.h"

#include <system_error>

#include "engine/core/file_util.h"
#include "engine/core/json_data.h"
#include "engine/core/log.h"
#include "engine/nrbf/reader.h"

namespace Corvane::GameUtils {

namespace fs = std::filesystem;

std::optional<CorvaneGameConfig> LoadSDKSettings(const fs::path& dataFolder,
                                                 const fs::path& configAsset) {
    // Built even for an empty folder, because the warning further down prints it.
    fs::path path = dataFolder / kSettingsFileName;
    std::error_code ec;
    // A run without a data folder (a test in memory) has no settings file either.
    if (!dataFolder.empty() && fs::exists(path, ec)) {
        Engine::LogInfo("Saved file found in {}", path.string());
        auto bytes = Engine::ReadWholeFile(path);
        if (!bytes) {
            Engine::LogError("The settings file {} cannot be opened", path.string());
            return std::nullopt;
        }
        auto stream = Engine::Nrbf::Read(*bytes);
        // A parse error is wrapped in the same Result type that the mapping returns, so one check
        // below handles both kinds of failure.
        auto config = stream ? CorvaneGameConfigFromNrbf(*stream)
                             : Engine::Nrbf::Result<CorvaneGameConfig>(stream.error());
        if (!config) {
            Engine::LogError("The settings file {} cannot be read ({})", path.string(),
                             config.error().ToString());
            return std::nullopt;
        }
        return std::move(*config);
    }
    Engine::LogWarning("Saved file not found in {} Generate Zero Data", path.string());
    CorvaneGameConfig config;
    // With no asset either, the caller gets a default-constructed record, not nullopt.
    if (!fs::exists(configAsset, ec)) return config;
    // Broken designer data throws (Engine::DataError): the game refuses to start on it.
    CorvaneGameConfigSO so = LoadCorvaneGameConfigSO(configAsset);
    // Just these three values come from the asset; whatever else the record holds keeps its
    // default.
    config.notificationTitle = so.notificationTitle;
    config.isInternetConnectionRequired = so.isInternetConnectionRequired;
    config.notificationDesc = so.notificationDesc;
    Engine::LogInfo("Static config: {}", config.isInternetConnectionRequired ? "True" : "False");
    return config;
}

bool SaveSDKSettings(const CorvaneGameConfig& data, const fs::path& dataFolder) {
    fs::path path = dataFolder / kSettingsFileName;
    // The writer reports failure as text, so an empty string means success.
    std::string error = Engine::WriteFileAtomically(path, CorvaneGameConfigToNrbf(data));
    if (error.empty()) return true;
    Engine::LogError("The settings could not be saved to {}: {}", path.string(), error);
    return false;
}

}  // namespace Corvane::GameUtils
