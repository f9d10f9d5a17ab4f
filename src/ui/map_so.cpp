/*
 * Turns the map data into MapSO records and finds one by its resource path. Parse and the first
 * Load both go through FromDoc, which checks the document while it reads it. Load keeps the list
 * in a MapCache owned by the current runtime, so later calls only search that list.
 */
#include "ui/map_so.h"

#include <set>

#include "core/game_config.h"
#include "core/utility/log_utils.h"
#include "engine/core/json_data.h"
#include "engine/core/runtime.h"

namespace Ostmere {

namespace {

struct MapCache {
    bool loaded = false;
    std::vector<MapSO> maps;
};

std::vector<MapSO> FromDoc(const Engine::JsonDoc& doc) {
    static const std::set<std::string> kFields{"backGround", "iconMap", "homeSceneIcon", "mapName"};
    Engine::JsonNode root = doc.Root();
    Engine::JsonNode maps = root["maps"];
    std::vector<MapSO> out;
    for (auto& [key, node] : maps.Members()) {
        // Checked before the required fields are read, so a misspelt field is reported under the
        // name it has in the file and not as a missing one.
        for (auto& [field, value] : node.Members())
            if (!kFields.contains(field)) value.Fail("unknown field \"" + field + "\"");
        MapSO m;
        m.key = key;
        auto text = [&node](const char* field) {
            std::string s = node[field].String();
            if (s.empty()) node[field].Fail("must not be empty");
            return s;
        };
        m.backGround = text("backGround");
        m.iconMap = text("iconMap");
        m.homeSceneIcon = text("homeSceneIcon");
        m.mapName = text("mapName");
        out.push_back(std::move(m));
    }
    // The check goes one way: a map in the file that backGroundNames does not list is accepted.
    for (const auto& name : GameConfig::backGroundNames) {
        bool found = false;
        for (const auto& m : out)
            found = found || m.key == name;
        if (!found) maps.Fail("no map \"" + name + "\" (every background name needs one)");
    }
    return out;
}

}  // namespace

std::vector<MapSO> MapSO::Parse(const std::string& text, const std::string& fileName) {
    return FromDoc(Engine::JsonDoc::Parse(text, fileName));
}

const MapSO* MapSO::Load(std::string_view resourcePath) {
    auto& rt = Engine::Runtime::Current();
    auto& cache = rt.Get<MapCache>();
    if (!cache.loaded) {
        cache.maps = FromDoc(Engine::JsonDoc::Load(rt.DataFile("maps.json")));
        // Set only after FromDoc has returned; if it throws, the next Load reads the file again.
        cache.loaded = true;
    }
    if (resourcePath.starts_with(kResourcePrefix)) {
        // "Background/Forest" leaves "Forest", which must match a key exactly.
        std::string_view key = resourcePath.substr(kResourcePrefix.size());
        for (const auto& m : cache.maps)
            if (m.key == key) return &m;
    }
    LogUtils::Log(fmt::format("Not find {}", resourcePath));
    return nullptr;
}

}  // namespace Ostmere
