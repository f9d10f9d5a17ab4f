// The designer's quest list: the shipped one uses every message key, both kinds and all three
// target formulas; a broken one is refused with the file and the place in it named.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/json_data.h"
#include "quests/quest_list.h"

namespace {

using Ostmere::QuestListData::Parse;

// Checks the shipped quest list for coverage and the parser for its refusals. The first test loads
// the real data file and gathers the keys, kinds and formulas in use into sets, so dropping the
// last quest of some sort from the data makes it fail. The second feeds the parser one broken
// document after another and compares the file, the place and part of the message in the error. A
// list that parses is the control at the end.
TEST(QuestList, TheShippedListCoversTheVocabulary) {
    const auto file = std::filesystem::path(OSTMERE_SOURCE_ROOT) / "data" / "quests.json";
    Ostmere::QuestList list = Ostmere::QuestListData::Load(file);
    EXPECT_GE(list.size(), 12u);
    // Sets ignore repeats, so their sizes count the different entries however many quests share
    // one.
    std::set<std::string> keys, kinds, names;
    std::set<int> formulas;
    bool twoValues = false;
    for (const auto& q : list) {
        kinds.insert(q->KindName());
        formulas.insert(static_cast<int>(q->updateMaxValueType));
        // insert reports false in second when the name is already there, so this fails at the
        // first repeated name and prints it.
        EXPECT_TRUE(names.insert(q->questName).second) << "two quests named " << q->questName;
        // Stays true once a quest with more than one value has been met, so a single such quest in
        // the list is enough.
        twoValues = twoValues || q->questValues.size() > 1;
        for (const auto& v : q->questValues)
            keys.insert(v.valueKey);
    }
    // Compares counts, not the keys themselves. That is enough as long as a key outside the
    // vocabulary is refused on reading, which the next test checks for the parser.
    EXPECT_EQ(keys.size(), Ostmere::QuestKeys::kAll.size());
    EXPECT_EQ(kinds, (std::set<std::string>{"Cumulative", "Restart"}));
    // The formulas are compared by their enum numbers, so a fourth formula, or different numbers,
    // means changing this line.
    EXPECT_EQ(formulas, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(twoValues);
}

TEST(QuestList, BrokenListsAreRefusedNamingThePlace) {
    // A valid quest that is placed in front of a broken one below. The broken one then has index
    // 1, which shows that the path counts entries and doesn't just name the first.
    const std::string good =
        R"({"kind": "Restart", "questName": "Defeat monsters", "updateMaxValueType": "Add",
            "para": 1, "questValues": [{"valueKey": "KillEnemy", "baseMaxValue": 10}]})";
    struct Case {
        const char* name;
        std::string text;
        const char* pointer;
        const char* says;
    };
    // Each document has one mistake. The misspelt field also leaves questName missing, yet the
    // unknown field is what must be reported, since that points at the typing error. Likewise an
    // amount of 0 is refused because a target has to be above it.
    const Case cases[] = {
        {"no list", R"({"quest": []})", "/quests", "missing"},
        {"empty list", R"({"quests": []})", "/quests", "empty"},
        {"key nothing sends", R"({"quests": [)" + good + R"(, {"kind": "Restart", "questName": "x",
             "updateMaxValueType": "Add", "para": 1,
             "questValues": [{"valueKey": "KilEnemy", "baseMaxValue": 3}]}]})",
         "/quests/1/questValues/0/valueKey", "KilEnemy"},
        {"unknown kind",
         R"({"quests": [{"kind": "Daily", "questName": "x", "updateMaxValueType": "Add",
             "para": 1, "questValues": [{"valueKey": "KillEnemy", "baseMaxValue": 3}]}]})",
         "/quests/0/kind", "Daily"},
        {"unknown formula",
         R"({"quests": [{"kind": "Restart", "questName": "x", "updateMaxValueType": "Double",
             "para": 1, "questValues": [{"valueKey": "KillEnemy", "baseMaxValue": 3}]}]})",
         "/quests/0/updateMaxValueType", "Double"},
        {"no values",
         R"({"quests": [{"kind": "Restart", "questName": "x", "updateMaxValueType": "Add",
             "para": 1, "questValues": []}]})",
         "/quests/0/questValues", "at least one"},
        {"zero target",
         R"({"quests": [{"kind": "Restart", "questName": "x", "updateMaxValueType": "Add",
             "para": 1, "questValues": [{"valueKey": "KillEnemy", "baseMaxValue": 0}]}]})",
         "/quests/0/questValues/0/baseMaxValue", "above 0"},
        {"key twice",
         R"({"quests": [{"kind": "Restart", "questName": "x", "updateMaxValueType": "Add",
             "para": 1, "questValues": [{"valueKey": "KillEnemy", "baseMaxValue": 3},
             {"valueKey": "KillEnemy", "baseMaxValue": 4}]}]})",
         "/quests/0/questValues/1/valueKey", "twice"},
        {"misspelt field",
         R"({"quests": [{"kind": "Restart", "questNane": "x", "updateMaxValueType": "Add",
             "para": 1, "questValues": [{"valueKey": "KillEnemy", "baseMaxValue": 3}]}]})",
         "/quests/0/questNane", "unknown field"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.text, "quests.json");
            // Reached when Parse did not throw. It records a failure without ending the test, so
            // the remaining cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Engine::DataError& e) {
            EXPECT_EQ(e.file(), "quests.json") << c.name;
            EXPECT_EQ(e.pointer(), c.pointer) << c.name << ": " << e.what();
            // Looks for a piece of the message, so the wording around it can change as long as the
            // telling word stays.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
    // Shows that the quest used as a filler is valid by itself, so the "key nothing sends" case
    // fails because of its second quest.
    EXPECT_EQ(Parse(R"({"quests": [)" + good + "]}", "quests.json").size(), 1u);
}

}  // namespace
