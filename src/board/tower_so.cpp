/*
 * Turns the catalog's JSON, read from a file or from a string, into a list of turret records. Both
 * entry points share one reader, so the same checks apply to either source. Records are appended
 * one by one as they pass, and the list is returned only when it holds at least one kind.
 */
#include "board/tower_so.h"

#include <fmt/format.h>

#include <set>

#include "engine/core/json_data.h"

namespace Ostmere {

namespace {

std::vector<TowerSO> ReadCatalog(const Engine::JsonDoc& doc) {
    std::vector<TowerSO> out;
    std::set<std::string> names;
    Engine::JsonNode list = doc.Root()["towers"];
    for (Engine::JsonNode node : list.Items()) {
        TowerSO so;
        so.towerName = node["towerName"].String();
        if (so.towerName.empty()) node["towerName"].Fail("a turret kind needs a name");
        if (!names.insert(so.towerName).second)
            node["towerName"].Fail(fmt::format("\"{}\" is used by two kinds", so.towerName));
        // Merging looks the next kind up by level + 1, so the levels must run 1, 2, 3, ...
        so.level = node["level"].Int();
        // The number of kinds already accepted gives the level due next: with two in the list, the
        // third entry must say 3, and 2 or 4 is refused. File order is therefore level order.
        if (so.level != static_cast<int>(out.size()) + 1)
            node["level"].Fail(
                fmt::format("expected level {} here (one kind per level, from 1)", out.size() + 1));
        so.visual = node["visual"].String();
        so.avatar = node["avatar"].String();
        so.bullet = node["bullet"].String();
        so.damege = node["damege"].IntIn(1, 2'000'000'000);
        so.attackRange = node["attackRange"].FloatIn(0.1f, 100.0f);
        so.attackRate = node["attackRate"].FloatIn(0.01f, 100.0f);
        out.push_back(std::move(so));
    }
    if (out.empty()) list.Fail("the catalog holds no turret kind");
    return out;
}

}  // namespace

std::vector<TowerSO> LoadTowerCatalog(const std::filesystem::path& file) {
    return ReadCatalog(Engine::JsonDoc::Load(file));
}

std::vector<TowerSO> ParseTowerCatalog(const std::string& text, const std::string& name) {
    return ReadCatalog(Engine::JsonDoc::Parse(text, name));
}

}  // namespace Ostmere
