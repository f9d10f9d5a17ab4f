#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "run_binary.h"

namespace fs = std::filesystem;
using AppTest::RunOstmere;

namespace {

// A resource folder like the shipped one (the art linked, the designer data copied) with one data
// file replaced.
fs::path ResourcesWith(const std::string& file, const std::string& text) {
    fs::path root = AppTest::FreshFolder("resources");
    const fs::path source(OSTMERE_SOURCE_ROOT);
    fs::create_directory_symlink(source / "assets", root / "assets");
    fs::copy(source / "data", root / "data", fs::copy_options::recursive);
    std::ofstream(root / "data" / file, std::ios::binary | std::ios::trunc) << text;
    return root;
}

std::string Shipped(const std::string& file) {
    std::ifstream in(fs::path(OSTMERE_SOURCE_ROOT) / "data" / file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << from;
        return text;
    }
    return text.replace(at, from.size(), to);
}

TEST(DesignerData, BrokenDataRefusesTheStartNamingTheFileAndTheKey) {
    struct Case {
        std::string file;
        std::string text;
        std::string says;  // the place in the file and the problem
    };
    const Case cases[] = {
        // Read lazily by the first enemy that spawns, inside a timed routine.
        {"enemy_visuals.json",
         Replaced(Shipped("enemy_visuals.json"), R"("prefab": "EnemyModel_Bob")",
                  R"("prefub": "EnemyModel_Bob")"),
         "/looks/0/prefab: missing"},
        // Read by nothing in the battle so far.
        {"reward_dictionary.json", R"({"rewardBooks": [{"rewardType": "Coin"}]})",
         "/rewardBooks/0/rewardIcon: missing"},
        {"corvane_game_config.json", R"({"isInternetConnectionRequired": "no"})",
         "/isInternetConnectionRequired: expected true or false"},
        // Read when the battle's background is first drawn.
        {"maps.json", "{}", "/maps: missing"},
        {"levels.json", R"({"levels": [)", "/: not valid JSON"},
        // Read when the battle's quest strip is built; a key nothing sends is refused.
        {"quests.json",
         Replaced(Shipped("quests.json"), R"("valueKey": "KillEnemy")",
                  R"("valueKey": "KillEnemies")"),
         "/quests/0/questValues/0/valueKey: \"KillEnemies\" is no message the game sends"},
        // Read when the ad network starts.
        {"services.json", R"({"ads": {"rewarded": {"fillRate": 1.5}}})",
         "/ads/rewarded/fillRate"},
    };
    for (const Case& c : cases) {
        fs::path root = ResourcesWith(c.file, c.text);
        fs::path data = AppTest::FreshFolder("data");
        auto r = RunOstmere("--headless --assets '" + root.string() + "' --data-dir '" +
                                data.string() + "' --script -",
                            "frames 600\nprint state\n");
        EXPECT_EQ(r.exitCode, 1) << c.file << "\n" << r.err;
        const std::string place =
            "broken designer data: " + (root / "data" / c.file).string() + ": " + c.says;
        EXPECT_NE(r.err.find(place), std::string::npos) << c.file << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << c.file << ": the game ran\n" << r.out.substr(0, 200);
        EXPECT_FALSE(fs::exists(data / "player.corvane")) << c.file;
    }
}

}  // namespace
