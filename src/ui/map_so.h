// MapSO: one map of the battle — its background picture, the small icon of the wave strip and the
// progress bar, the home-screen picture and the name players read. The maps are designer data in
// data/maps.json, reached by the resource path "Background/" + the map's key:
//
//   { "maps": { "Forest": { "backGround": "map/Forest", "iconMap": "map/Forest/icon",
//                           "homeSceneIcon": "map/Forest/home", "mapName": "Green Forest" }, ... }
//                           }
//
// The file is checked whole the first time a map is asked for: every map of
// GameConfig::backGroundNames must be there with all four fields; an error names the file and
// the JSON pointer, and the game refuses to start on it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Ostmere {

struct MapSO {
    std::string key;  // the name in GameConfig::backGroundNames
    std::string backGround;
    std::string iconMap;
    std::string homeSceneIcon;
    std::string mapName;

    static constexpr std::string_view kResourcePrefix = "Background/";

    // "Background/Forest" -> the Forest map of the current runtime's data; null (logged) for a
    // path that names no map. Throws Engine::DataError when the file is broken.
    static const MapSO* Load(std::string_view resourcePath);
    // Throws Engine::DataError.
    static std::vector<MapSO> Parse(const std::string& text, const std::string& fileName);
};

}  // namespace Ostmere
