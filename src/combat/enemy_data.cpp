/*
 * Turns the designers' JSON into checked records and keeps the enemy looks for lookup. The Parse
 * and Load functions differ only in their source, text or file, and end in ReadEnemies or
 * ReadVisuals, which check names against the tables and refuse bad data. EnemyDictionary goes
 * through State, which reads the looks on first use and stores them in the current runtime;
 * SetRecords puts a list there directly.
 */
#include "combat/enemy_data.h"

#include <fmt/format.h>

#include <set>

#include "engine/core/json_data.h"
#include "engine/core/runtime.h"

namespace Ostmere {

namespace {

// Position is the enum value: the name functions index these tables with the cast enum and the
// parsers cast the index back, so entry 3, "Boss", must match EnemyType::Boss = 3. A new enum
// value needs its entry at the same position.
const std::array<std::string, 4> kTypeNames{"Normal", "Tanker", "Assassin", "Boss"};
const std::array<std::string, kEnemyVisualCount> kVisualNames{
    "Bob", "Chip", "Choon",   "Wuppy", "Ben",  "Bobo",    "Neil", "Rambo",
    "Jim", "Piky", "Pranker", "Pewe",  "Holk", "Trashey", "Gru"};

std::vector<EnemySO> ReadEnemies(const Engine::JsonDoc& doc) {
    std::vector<EnemySO> out;
    std::set<std::string> seen;
    Engine::JsonNode list = doc.Root()["enemies"];
    for (Engine::JsonNode node : list.Items()) {
        EnemySO so;
        so.enemyName = node["enemyName"].String();
        if (!ParseEnemyType(so.enemyName))
            node["enemyName"].Fail(
                fmt::format("\"{}\" is no enemy kind (Normal, Tanker, "
                            "Assassin, Boss)",
                            so.enemyName));
        // Duplicates are refused, but a kind left out is not: a file with a single kind passes,
        // and CreaterEnemyByName then finds no record for the others in such a list.
        if (!seen.insert(so.enemyName).second)
            node["enemyName"].Fail(fmt::format("\"{}\" is described twice", so.enemyName));
        so.level = node.IntOr("level", 1);
        if (node.Has("prefabs"))
            for (Engine::JsonNode p : node["prefabs"].Items())
                so.prefabs.push_back(p.String());
        so.moneyEarn = node.Has("moneyEarn") ? node["moneyEarn"].IntIn(0, 1'000'000'000) : 0;
        so.health = node["health"].IntIn(1, 1'000'000'000);
        so.damege = node["damege"].IntIn(0, 1'000'000'000);
        so.speedMovement = node["speedMovement"].FloatIn(0.0f, 100.0f);
        so.attackRange = node.FloatOr("attackRange", 0.0f);
        // A rate of 0 would make the blow interval infinite; the game divides by it.
        so.attackRate = node["attackRate"].FloatIn(0.01f, 100.0f);
        out.push_back(std::move(so));
    }
    if (out.empty()) list.Fail("no enemy kind");
    return out;
}

std::vector<EnemyVisualSO> ReadVisuals(const Engine::JsonDoc& doc) {
    std::vector<EnemyVisualSO> out;
    std::set<EnemyVisualName> seen;
    Engine::JsonNode list = doc.Root()["looks"];
    for (Engine::JsonNode node : list.Items()) {
        EnemyVisualSO so;
        auto name = ParseEnemyVisualName(node["enemyVisualName"].String());
        if (!name) node["enemyVisualName"].Fail("unknown look");
        // Reading *name here relies on Fail not returning, since name is empty when the text is
        // unknown.
        so.enemyVisualName = *name;
        if (!seen.insert(*name).second) node["enemyVisualName"].Fail("look described twice");
        auto type = ParseEnemyType(node["enemyType"].String());
        if (!type) node["enemyType"].Fail("unknown enemy kind");
        so.enemyType = *type;
        so.avatar = node["avatar"].String();
        so.prefab = node["prefab"].String();
        if (so.prefab.empty()) node["prefab"].Fail("a look needs its model template");
        out.push_back(std::move(so));
    }
    // The names are known and distinct by now, so the right count proves that every look is
    // present; 14 records would mean one is missing.
    if (out.size() != kEnemyVisualCount)
        list.Fail(fmt::format("expected all {} looks, found {}", kEnemyVisualCount, out.size()));
    return out;
}

struct DictionaryState {
    bool loaded = false;
    std::vector<EnemyVisualSO> records;
};

DictionaryState& State() {
    auto& st = Engine::Runtime::Current().Get<DictionaryState>();
    if (!st.loaded) {
        // Loaded only once read whole: a broken file fails every call, never leaves an empty list.
        st.records = LoadEnemyVisualSOs(Engine::Runtime::Current().DataFile("enemy_visuals.json"));
        st.loaded = true;
    }
    return st;
}

}  // namespace

const std::string& EnemyTypeName(EnemyType type) {
    return kTypeNames[static_cast<std::size_t>(type)];
}
const std::string& EnemyVisualNameText(EnemyVisualName name) {
    return kVisualNames[static_cast<std::size_t>(name)];
}
// The match is exact, case included: "Boss" gives EnemyType::Boss, "boss" gives nullopt.
std::optional<EnemyType> ParseEnemyType(std::string_view text) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (kTypeNames[i] == text) return static_cast<EnemyType>(i);
    return std::nullopt;
}
std::optional<EnemyVisualName> ParseEnemyVisualName(std::string_view text) {
    for (std::size_t i = 0; i < kVisualNames.size(); ++i)
        if (kVisualNames[i] == text) return static_cast<EnemyVisualName>(i);
    return std::nullopt;
}

std::vector<EnemySO> ParseEnemySOs(const std::string& text, const std::string& name) {
    return ReadEnemies(Engine::JsonDoc::Parse(text, name));
}
std::vector<EnemySO> LoadEnemySOs(const std::filesystem::path& file) {
    return ReadEnemies(Engine::JsonDoc::Load(file));
}
std::vector<EnemyVisualSO> ParseEnemyVisualSOs(const std::string& text, const std::string& name) {
    return ReadVisuals(Engine::JsonDoc::Parse(text, name));
}
std::vector<EnemyVisualSO> LoadEnemyVisualSOs(const std::filesystem::path& file) {
    return ReadVisuals(Engine::JsonDoc::Load(file));
}

const std::vector<EnemyVisualSO>& EnemyDictionary::Records() {
    return State().records;
}

// The pointer leads into the stored vector, so it must not be kept across SetRecords. Null means
// the look has no record, as can happen after SetRecords with a partial list.
const EnemyVisualSO* EnemyDictionary::GetVisualSOByName(EnemyVisualName name) {
    for (const auto& so : Records())
        if (so.enemyVisualName == name) return &so;
    return nullptr;
}

const std::string& EnemyDictionary::GetPrefabByVisualName(EnemyVisualName name) {
    // A missing record would mean dereferencing null, so a caller that cannot be sure of it asks
    // GetVisualSOByName first, as CreaterEnemyByName does.
    return GetVisualSOByName(name)->prefab;
}

void EnemyDictionary::SetRecords(std::vector<EnemyVisualSO> records) {
    // State is bypassed so that replacing the records does not read the file first, and setting
    // loaded keeps a later State call from overwriting them. The list is not checked for
    // completeness.
    auto& st = Engine::Runtime::Current().Get<DictionaryState>();
    st.loaded = true;
    st.records = std::move(records);
}

}  // namespace Ostmere
