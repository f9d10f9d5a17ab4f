/*
 * Turns the quest JSON into quest objects in document order and refuses the document at the first
 * thing it does not accept. Load and Parse differ only in where the text comes from; both end in
 * Read, which picks the class from "kind", fills the fields and then checks the counted values one
 * by one. Later code leans on these checks: the manager needs a list that is not empty, and the
 * strip takes the first counted value of a quest.
 */
#include "quests/quest_list.h"

#include <fmt/format.h>

#include <set>

#include "engine/core/json_data.h"

namespace Ostmere {

namespace {

// The match is exact, so "restart" is refused. No return follows Fail, here and in FormulaOf, so
// both rely on it leaving by an exception.
std::unique_ptr<SimpleQuestSO> MakeKind(const Engine::JsonNode& node) {
    const std::string kind = node.String();
    if (kind == "Cumulative") return std::make_unique<SimpleQuestSO_Cumulative>();
    if (kind == "Restart") return std::make_unique<SimpleQuestSO_Restart>();
    node.Fail(fmt::format("\"{}\" is not a quest kind (Cumulative or Restart)", kind));
}

UpdateMaxValueType FormulaOf(const Engine::JsonNode& node) {
    const std::string name = node.String();
    if (name == "Add") return UpdateMaxValueType::Add;
    if (name == "Multip") return UpdateMaxValueType::Multip;
    if (name == "CompleteLevel") return UpdateMaxValueType::CompleteLevel;
    node.Fail(fmt::format("\"{}\" is not a target formula (Add, Multip or CompleteLevel)", name));
}

bool IsSentKey(const std::string& key) {
    // The key is a std::string, so this compares the text and not the pointers held in the array.
    for (const char* k : QuestKeys::kAll)
        if (key == k) return true;
    return false;
}

QuestValue ReadValue(const Engine::JsonNode& node) {
    static const std::set<std::string> kFields{"valueKey", "baseMaxValue"};
    for (auto& [field, value] : node.Members())
        if (!kFields.contains(field)) value.Fail("unknown field \"" + field + "\"");
    QuestValue v;
    v.valueKey = node["valueKey"].String();
    if (!IsSentKey(v.valueKey))
        node["valueKey"].Fail(
            fmt::format("\"{}\" is no message the game sends (one of {})", v.valueKey,
                        fmt::join(QuestKeys::kAll.begin(), QuestKeys::kAll.end(), ", ")));
    v.baseMaxValue = node["baseMaxValue"].Double();
    // Written as a negated test so that a NaN would be refused along with 0 and negative numbers.
    if (!(v.baseMaxValue > 0)) node["baseMaxValue"].Fail("a target must be above 0");
    return v;
}

QuestList Read(const Engine::JsonDoc& doc) {
    static const std::set<std::string> kFields{"kind", "questName",          "baseReward",
                                               "para", "updateMaxValueType", "questValues"};
    Engine::JsonNode list = doc.Root()["quests"];
    QuestList out;
    for (Engine::JsonNode node : list.Items()) {
        // Names are checked before values are read. "baseReward" is optional, so a misspelt one
        // would otherwise pass unnoticed and leave the reward at 0.
        for (auto& [field, value] : node.Members())
            if (!kFields.contains(field)) value.Fail("unknown field \"" + field + "\"");
        std::unique_ptr<SimpleQuestSO> quest = MakeKind(node["kind"]);
        quest->questName = node["questName"].String();
        if (quest->questName.empty()) node["questName"].Fail("must not be empty");
        quest->baseReward = node.IntOr("baseReward", 0);
        quest->para = node["para"].Float();
        if (quest->para < 0) node["para"].Fail("must not be negative");
        quest->updateMaxValueType = FormulaOf(node["updateMaxValueType"]);
        Engine::JsonNode values = node["questValues"];
        for (Engine::JsonNode v : values.Items()) {
            QuestValue value = ReadValue(v);
            // Counts are stored in the player record by key, so two entries with one key would
            // share a single count.
            if (quest->HaveValueKey(value.valueKey))
                v["valueKey"].Fail(fmt::format("\"{}\" is counted twice", value.valueKey));
            quest->questValues.push_back(std::move(value));
        }
        if (quest->questValues.empty()) values.Fail("a quest needs at least one counted value");
        out.push_back(std::move(quest));
    }
    // The manager takes an empty list to mean "not filled in yet" and would wait without a word,
    // so the empty case is refused here.
    if (out.empty()) list.Fail("the quest list is empty");
    return out;
}

}  // namespace

namespace QuestListData {

QuestList Load(const std::filesystem::path& file) {
    return Read(Engine::JsonDoc::Load(file));
}

QuestList Parse(const std::string& text, const std::string& name) {
    return Read(Engine::JsonDoc::Parse(text, name));
}

}  // namespace QuestListData

}  // namespace Ostmere
