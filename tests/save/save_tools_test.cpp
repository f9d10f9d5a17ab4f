/*
 * Runs the save tools in process on string streams and checks their return code, their output and
 * the files they leave. A record written from JSON is read back twice, as one JSON line and as a
 * dump of the records in the file. A table of failing calls then works on shared files in the
 * fixture's folder, where a failure means return code 1, an empty output stream and one line of
 * error text. The target of the refused writes is compared last, after the whole table has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/tools/save_tools.h"
#include "core/user_data/user_data_nrbf.h"
#include "save/save_fixture.h"

using namespace Ostmere;
using nlohmann::json;

using SaveTools = SaveTest::SaveFolderTest;

TEST_F(SaveTools, WriteThenShowAndDump) {
    std::istringstream in(R"({"playerMoney": 42, "questValue": {"KillEnemy": 3, "GiveCoin": 7}})");
    std::ostringstream out, err;
    auto save = dir / "player.corvane";
    // The source "-" stands for the input stream; the failing writes below pass a file path
    // instead.
    ASSERT_EQ(Tools::SaveWrite("-", save, out, err, in), 0) << err.str();
    EXPECT_EQ(json::parse(out.str())["written"], save.string());

    std::ostringstream shown;
    ASSERT_EQ(Tools::SaveShow(save, shown, err), 0) << err.str();
    json record = json::parse(shown.str());
    EXPECT_EQ(record["playerMoney"], 42);
    EXPECT_EQ(record["questValue"]["GiveCoin"], 7);
    // The quest keys come back in the order they were written, not sorted.
    EXPECT_LT(shown.str().find("KillEnemy"), shown.str().find("GiveCoin"));
    // The input never mentions gameIndex, so this 1 is the default filled in for an absent field.
    EXPECT_EQ(record["gameIndex"], 1);
    EXPECT_EQ(shown.str().find('\n'), shown.str().size() - 1);  // one document, one line

    std::ostringstream dumped;
    ASSERT_EQ(Tools::NrbfDump(save, dumped, err), 0) << err.str();
    json dump = json::parse(dumped.str());
    // An MS-NRBF stream opens with a header record, so the class with the fields sits at index 1.
    EXPECT_EQ(dump["records"][1]["class"], "UserData");
    EXPECT_EQ(dump["records"][1]["members"][0]["name"], "playerMoney");
}

TEST_F(SaveTools, BadInputFailsWithOneClearLine) {
    WriteFile(dir / "bad.json", R"({"playerMoney": "lots"})");
    WriteFile(dir / "broken.json", "{");
    // The length 6 is given because the text starts with a zero byte; built from the bare literal,
    // the string would be empty.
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
             return Tools::SaveWrite((dir / "broken.json").string(), dir / "existing.corvane", o, e,
                                     none);
         },
         "is not valid JSON"},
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
        // Counting line ends pins both sides: the message must end its line and must not spread
        // over a second one.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.name;
        EXPECT_TRUE(out.str().empty()) << c.name;
    }
    // A refused write leaves the target as it was.
    EXPECT_EQ(ReadFile(dir / "existing.corvane"), UserDataToNrbf(UserData{}));
}
