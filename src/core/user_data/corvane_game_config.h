// The maker SDK's settings record and the designer asset it is filled from.
//
// CorvaneGameConfig is what the settings file "settings.corvane" holds (the class
// "CorvaneGameConfig" in the same format as the save file). CorvaneGameConfigSO is the designer
// asset "CorvaneGameConfig", kept as data/corvane_game_config.json:
//   {"notificationTitle": "...", "notificationDesc": "...", "isInternetConnectionRequired": false,
//    "version": "..."}
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/nrbf/error.h"
#include "engine/nrbf/model.h"

namespace Corvane {

struct CorvaneGameConfig {
    std::string notificationTitle = "We miss you, hero";
    std::string notificationDesc = "Come back and fight!!";
    bool isInternetConnectionRequired = false;
    bool operator==(const CorvaneGameConfig&) const = default;
};

struct CorvaneGameConfigSO {
    std::string notificationTitle = "We miss you!";
    std::string notificationDesc = "Come back! Come back! Come back!";
    bool isInternetConnectionRequired = false;
    std::string version;  // a label for the designers; nothing reads it
};

inline constexpr std::string_view kCorvaneGameConfigClass = "CorvaneGameConfig";

std::string CorvaneGameConfigToNrbf(const CorvaneGameConfig& config);
// Members by name like the player record: missing ones keep their default, unknown ones are
// ignored, a wrong type is an error.
Engine::Nrbf::Result<CorvaneGameConfig> CorvaneGameConfigFromNrbf(const Engine::Nrbf::Stream& s);

// Loads and checks the designer asset; throws Engine::DataError naming the file and the field.
CorvaneGameConfigSO LoadCorvaneGameConfigSO(const std::filesystem::path& file);

}  // namespace Corvane
