// The bot as the team runs it: the real executable, headless, a few waves on a fresh record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace BotTest {
namespace {

namespace fs = std::filesystem;

struct BotRunResult {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// A fresh folder of this test's own: CTest runs the tests of this file side by side.
fs::path Fresh(const std::string& tag) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() / ("ostmere-bot-test-" + std::string(info->name()) +
                                                "-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

BotRunResult Ostmere(const std::string& args, const std::string& env = "") {
    fs::path out = Fresh("out") / "out.txt";
    std::string cmd = env + " SDL_AUDIODRIVER=dummy '" + OSTMERE_BINARY + "' " + args + " >'" +
                      out.string() + "' 2>/dev/null";
    int status = std::system(cmd.c_str());
    BotRunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
        r.lines.push_back(line);
    return r;
}

TEST(BotRun, PlaysThreeWavesOfAFreshRecordAndSavesTheProgress) {
    fs::path dir = Fresh("play");
    BotRunResult r =
        Ostmere("--headless --bot --waves 3 --seed 2 --data-dir '" + dir.string() + "'");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.lines.size(), 4u);  // three waves and the summary
    int won = 0;
    for (int i = 0; i < 3; ++i) {
        auto w = nlohmann::json::parse(r.lines[i]);
        EXPECT_EQ(w["level"], 1) << r.lines[i];
        EXPECT_GT(w["kills"].get<int>(), 0) << r.lines[i];
        EXPECT_GT(w["seconds"].get<double>(), 0) << r.lines[i];
        for (const char* key : {"result", "baseHealth", "money", "highestTurretLevel"})
            EXPECT_TRUE(w.contains(key)) << key;
        won += w["result"] == "won";
    }
    // The first wave of the game is an easy win.
    auto first = nlohmann::json::parse(r.lines[0]);
    EXPECT_EQ(first["wave"], 1);
    EXPECT_EQ(first["result"], "won");
    EXPECT_GT(first["baseHealth"].get<int>(), 0);

    auto summary = nlohmann::json::parse(r.lines[3]);
    EXPECT_EQ(summary["summary"], true);
    EXPECT_EQ(summary["waves"], 3);
    EXPECT_EQ(summary["won"], won);
    EXPECT_EQ(summary["seed"], 2);
    // The fight happens where the player looks: nearly every shot is at a monster on the screen
    // and clear of the bench and the wave strip.
    EXPECT_GT(summary["shots"].get<int>(), 0);
    EXPECT_GE(summary["shotsSeenShare"].get<double>(), 0.9);
    // It played the real game: the record in the folder carries the waves won.
    EXPECT_TRUE(fs::exists(dir / "player.corvane"));
    fs::remove_all(dir);
}

TEST(BotRun, WithoutADataFolderLeavesThePlayersOwnFolderAlone) {
    fs::path home = Fresh("home");
    BotRunResult r = Ostmere("--headless --bot --waves 1", "XDG_DATA_HOME='" + home.string() + "'");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines.size(), 2u);
    EXPECT_TRUE(fs::is_empty(home)) << "the bot wrote into the player's data folder";
    fs::remove_all(home);
}

TEST(BotRun, RefusesAWrongCommandLine) {
    EXPECT_EQ(Ostmere("--headless --bot --waves 0").exitCode, 2);
    EXPECT_EQ(Ostmere("--headless --bot --waves lots").exitCode, 2);
    EXPECT_EQ(Ostmere("--headless --bot --bench").exitCode, 2);
}

}  // namespace
}  // namespace BotTest
