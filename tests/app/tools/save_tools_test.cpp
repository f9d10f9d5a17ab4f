/*
 * Checks the save tools by calling their functions directly on files in the fixture's folder, with
 * string streams in place of the console. A write takes JSON, from a file or from the passed
 * stream when the source is a dash, and turns it into a binary save; show and dump turn that save
 * back into JSON to compare. Results go to the output stream, refusals and notes to the error
 * stream, and the return code tells success from refusal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/tools/save_tools.h"
#include "board/board_record_rules.h"
#include "core/user_data/save_fixture.h"
#include "core/user_data/user_data_nrbf.h"

using namespace Ostmere;
using nlohmann::json;

using SaveTools = SaveTest::SaveFolderTest;

TEST_F(SaveTools, WriteThenShowAndDump) {
    std::istringstream in(R"({"playerMoney": 42, "questValue": {"KillEnemy": 3, "GiveCoin": 7}})");
    std::ostringstream out, err;
    auto save = dir / "player.corvane";
    ASSERT_EQ(Tools::SaveWrite("-", save, out, err, in), 0) << err.str();
    EXPECT_EQ(json::parse(out.str())["written"], save.string());

    std::ostringstream shown;
    ASSERT_EQ(Tools::SaveShow(save, shown, err), 0) << err.str();
    json record = json::parse(shown.str());
    EXPECT_EQ(record["playerMoney"], 42);
    EXPECT_EQ(record["questValue"]["GiveCoin"], 7);
    // The quest keys come back in the order they were written, not sorted.
    EXPECT_LT(shown.str().find("KillEnemy"), shown.str().find("GiveCoin"));
    // The input had no gameIndex, so the 1 is a default filled in along the way.
    EXPECT_EQ(record["gameIndex"], 1);
    EXPECT_EQ(shown.str().find('\n'), shown.str().size() - 1);  // one document, one line

    std::ostringstream dumped;
    ASSERT_EQ(Tools::NrbfDump(save, dumped, err), 0) << err.str();
    json dump = json::parse(dumped.str());
    EXPECT_EQ(dump["records"][1]["class"], "UserData");
    EXPECT_EQ(dump["records"][1]["members"][0]["name"], "playerMoney");
}

// Each case must return 1, leave the output empty and explain itself on a single line of the error
// stream. The writes aim at a file that already holds a default record, so the last check can show
// it still has the same bytes.
TEST_F(SaveTools, BadInputFailsWithOneClearLine) {
    WriteFile(dir / "bad.json", R"({"playerMoney": "lots"})");
    WriteFile(dir / "broken.json", "{");
    // Matched brackets make this well-formed JSON, so only its depth can be the reason for
    // refusing it.
    const std::string deep = std::string(50'000, '[') + std::string(50'000, ']');
    WriteFile(dir / "deep.json", deep);
    WriteFile(dir / "deep-field.json", R"({"playerMoney": )" + deep + "}");
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end.
    WriteFile(dir / "junk.corvane", std::string("\x00\x01junk", 6));
    WriteFile(dir / "existing.corvane", UserDataToNrbf(UserData{}));
    struct Case {
        const char* name;
        std::function<int(std::ostream&, std::ostream&)> run;
        const char* says;
    };
    std::istringstream none;
    const Case cases[] = {
        {"show of a missing file",
         [&](auto& o, auto& e) { return Tools::SaveShow(dir / "nope", o, e); }, "no such file"},
        {"show of a folder", [&](auto& o, auto& e) { return Tools::SaveShow(dir, o, e); },
         "it is a directory"},
        {"show of junk",
         [&](auto& o, auto& e) { return Tools::SaveShow(dir / "junk.corvane", o, e); },
         "is not a readable save file"},
        {"dump of junk",
         [&](auto& o, auto& e) { return Tools::NrbfDump(dir / "junk.corvane", o, e); },
         "is not a readable MS-NRBF stream"},
        {"write of a wrong type",
         [&](auto& o, auto& e) {
             return Tools::SaveWrite((dir / "bad.json").string(), dir / "existing.corvane", o, e,
                                     none);
         },
         "field \"playerMoney\": expected a number"},
        {"write of broken JSON",
         [&](auto& o, auto& e) {
             // The lone brace fills column 1, so the error is reported at column 2, where the text
             // ends.
             return Tools::SaveWrite((dir / "broken.json").string(), dir / "existing.corvane", o, e,
                                     none);
         },
         "is not valid JSON: line 1, column 2: syntax error"},
        {"write of JSON nested 50,000 deep",
         [&](auto& o, auto& e) {
             // With 128 levels allowed, the 129th bracket is the first one too deep, and it stands
             // at column 129.
             return Tools::SaveWrite((dir / "deep.json").string(), dir / "existing.corvane", o, e,
                                     none);
         },
         "nested deeper than 128 levels at line 1, column 129"},
        {"write of a field nested 50,000 deep",
         [&](auto& o, auto& e) {
             // The object is level 1, so 127 arrays fit inside it and the 128th is refused. The
             // text before the arrays takes 16 columns, and 16 + 128 = 144.
             return Tools::SaveWrite((dir / "deep-field.json").string(), dir / "existing.corvane",
                                     o, e, none);
         },
         "nested deeper than 128 levels at line 1, column 144"},
        {"write from a missing file",
         [&](auto& o, auto& e) {
             return Tools::SaveWrite((dir / "nope.json").string(), dir / "existing.corvane", o, e,
                                     none);
         },
         "no such file"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(c.run(out, err), 1) << c.name;
        const std::string said = err.str();
        EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.name;
        EXPECT_TRUE(out.str().empty()) << c.name;
    }
    // A refused write leaves the target as it was.
    EXPECT_EQ(ReadFile(dir / "existing.corvane"), UserDataToNrbf(UserData{}));
}

TEST_F(SaveTools, WriteHoldsTheRecordToTheRulesTheGameLoadsBy) {
    Tools::SaveWriteOptions options;
    // The rules are built from the shipped tower list, so a kind such as Tower_Lv99 is refused by
    // what the catalog really holds.
    options.rules =
        BoardRecordRules(std::filesystem::path(OSTMERE_SOURCE_ROOT) / "data" / "towers.json");
    json crowd = json::object();
    // One entry over the limit, 65536 + 1 = 65537: the smallest list that has to be refused.
    crowd["unlockedMonsters"] = std::vector<std::string>(kMaxRecordListLength + 1, "Bob");
    // Several values sit just past an edge: slot 8 is one after the last slot, 7, and level 0 is
    // one before the first. The wave case uses 11 because 10 is accepted, as the end of this test
    // shows.
    const std::pair<std::string, const char*> refused[] = {
        {crowd.dump(), "field \"unlockedMonsters\": 65537 entries, more than the 65536"},
        {R"({"towerNames": ["Tower_Lv1"], "tower_XBoard": [0, 1], "tower_YBoard": [0]})",
         "field \"towerNames\": the grid lists towerNames, tower_XBoard and tower_YBoard had 1, 2 "
         "and 1 entries"},
        {R"({"towerUiNames": ["Tower_Lv99"], "towerUi_Indexs": [0]})",
         "field \"towerUiNames\": 1 entry dropped, naming no turret kind"},
        {R"({"towerNames": ["Tower_Lv1", "Tower_Lv1"], "tower_XBoard": [1, 1],
             "tower_YBoard": [1, 1]})",
         "field \"towerNames\": 1 entry dropped, standing on a cell that an earlier entry holds"},
        {R"({"towerUiNames": ["Tower_Lv1"], "towerUi_Indexs": [8]})",
         "field \"towerUiNames\": 1 entry dropped, naming a slot outside the bench's slots 0 to 7"},
        {R"({"waveIndex": 11})", "field \"waveIndex\": 11 is outside a level's waves 0 to 9"},
        {R"({"gameIndex": 0})", "field \"gameIndex\": 0 is outside the levels 1 to 100000000"},
        {R"({"wasBoughts": []})", "field \"wasBoughts\": empty"},
    };
    const auto target = dir / "player.corvane";
    for (const auto& [text, says] : refused) {
        std::istringstream in(text);
        std::ostringstream out, err;
        EXPECT_EQ(Tools::SaveWrite("-", target, out, err, in, options), 1) << text;
        EXPECT_NE(err.str().find(says), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("nothing was written"), std::string::npos) << err.str();
        EXPECT_FALSE(std::filesystem::exists(target)) << text;
    }

    // Fields left out: fine for a new file, and listed; over saved progress only when asked for.
    auto write = [&](const std::string& text, bool fillDefaults, std::string& said) {
        Tools::SaveWriteOptions o = options;
        o.fillDefaults = fillDefaults;
        std::istringstream in(text);
        std::ostringstream out, err;
        int code = Tools::SaveWrite("-", target, out, err, in, o);
        said = err.str();
        // A null result stands for a refusal; said is filled either way, because a successful
        // write can carry a note.
        return code == 0 ? json::parse(out.str()) : json();
    };
    std::string said;
    json written = write(R"({"gameIndex": 3, "maxGameIndex": 3})", false, said);
    ASSERT_FALSE(written.is_null()) << said;
    // Two of the record's 42 fields were given, so 40 are listed as defaults.
    EXPECT_EQ(written["defaults"].size(), 40u);
    EXPECT_EQ(written["defaults"][0], "playerMoney");
    const std::string saved = ReadFile(target);

    EXPECT_TRUE(write("{}", false, said).is_null());
    EXPECT_NE(said.find("leaves out 42 of the record's 42 fields (playerMoney, "),
              std::string::npos)
        << said;
    EXPECT_EQ(ReadFile(target), saved);

    std::ostringstream shown, err;
    // Show prints the complete record, so its output with one value changed can be written back
    // over the save without asking for defaults.
    ASSERT_EQ(Tools::SaveShow(target, shown, err), 0);
    json whole = json::parse(shown.str());
    whole["playerMoney"] = 77;
    written = write(whole.dump(), false, said);
    ASSERT_FALSE(written.is_null()) << said;
    EXPECT_TRUE(written["defaults"].empty());

    // With defaults asked for, an empty object resets the save: the 77 is gone and the bytes are
    // those of a fresh record.
    written = write("{}", true, said);
    ASSERT_FALSE(written.is_null()) << said;
    EXPECT_EQ(ReadFile(target), UserDataToNrbf(UserData{}));

    // The card of a won tenth wave is a state the game saves itself: written, with a note.
    written = write(R"({"waveIndex": 10})", true, said);
    ASSERT_FALSE(written.is_null()) << said;
    EXPECT_NE(said.find("note: field \"waveIndex\": 10: level 1 was won"), std::string::npos)
        << said;
}
