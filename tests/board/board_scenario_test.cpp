// The board as a player meets it, through the real executable: buy with the starting coins, merge
// the two bench turrets, put the result on the board, and read the record back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace BoardTest {
namespace {

std::string RunOstmere(const std::string& args) {
    std::string out;
    FILE* p = popen((std::string(OSTMERE_BINARY) + " " + args + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    EXPECT_EQ(pclose(p), 0) << args;
    return out;
}

TEST(BoardScenario, BuyMergeAndPlaceOnAFreshRecord) {
    namespace fs = std::filesystem;
    fs::path dir =
        fs::temp_directory_path() / ("ostmere-board-scenario-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // A fresh player who has been through the lessons and has met every monster, so no
        // lesson and no monster introduction holds the pointer while the wave runs.
        std::ofstream rec(dir / "record.json");
        rec << R"({"successTutorial": true, "successUpgradeBaseTutorial": true,
                   "successAutoSpawnTutorial": true, "isAgree": true,
                   "unlockedMonsters": ["Ben", "Bob", "Bobo", "Chip", "Choon", "Gru", "Holk",
                       "Jim", "Neil", "Pewe", "Piky", "Pranker", "Rambo", "Trashey", "Wuppy"]})";
    }
    RunOstmere("save write " + (dir / "record.json").string() + " " +
               (dir / "player.corvane").string());
    {
        std::ofstream script(dir / "play.txt");
        // The battle is up within 5 s; the purchase comes before the first monster is in reach.
        script << "wait 6\n"
                  "print state\n"
                  "click BuyBtn\n"
                  "frames 2\n"
                  "drag BenchSlot0 BenchSlot1\n"
                  "frames 30\n"
                  "drag BenchSlot1 @1,1\n"
                  "frames 2\n"
                  "print state\n"
                  "print record\n";
    }
    std::istringstream lines(RunOstmere("--headless --data-dir " + dir.string() + " --script " +
                                        (dir / "play.txt").string()));
    std::string beforeLine, stateLine, recordLine;
    std::getline(lines, beforeLine);
    std::getline(lines, stateLine);
    std::getline(lines, recordLine);
    ASSERT_FALSE(recordLine.empty()) << stateLine;
    auto state = nlohmann::json::parse(stateLine);
    auto record = nlohmann::json::parse(recordLine);

    EXPECT_EQ(state["scene"], "MainScene");
    // The first turret costs 10 coins (the battle may have paid for a kill before the purchase).
    EXPECT_EQ(record["playerMoney"], nlohmann::json::parse(beforeLine)["money"].get<double>() - 10);
    EXPECT_EQ(record["wasBoughts"], nlohmann::json::array({1}));
    EXPECT_EQ(record["towerNames"], nlohmann::json::array({"Tower_Lv1", "Tower_Lv1", "Tower_Lv2"}));
    EXPECT_EQ(record["tower_XBoard"], nlohmann::json::array({-1, 0, 1}));
    EXPECT_EQ(record["tower_YBoard"], nlohmann::json::array({0, 0, 1}));
    EXPECT_EQ(record["towerUiNames"], nlohmann::json::array());
    EXPECT_EQ(record["highestLevel"], 2);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace BoardTest
