// The whole game, headless, with the house ads as they come: a player pays for one base upgrade,
// watches a rewarded ad to the end for the next, and closes the ad early for the third, which then
// upgrades nothing. Scripted play clicks the buttons by name and `print state` shows the base.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/script/script_runner.h"
#include "core/user_data/save_file.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_find.h"

namespace MatchTest {
namespace {

TEST(UpgradeScenario, MoneyThenAWatchedAdRaiseTheBaseAndAnAdClosedEarlyDoesNot) {
    auto dir = std::filesystem::temp_directory_path() /
               ("ostmere-ui-game-upgrade-scenario-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Ostmere::UserData record;
    record.isAgree = true;
    record.successTutorial = record.successUpgradeBaseTutorial = true;
    record.successAutoSpawnTutorial = true;
    record.tutorialStep = 4;
    record.unlockedMonsters = {"Ben",  "Bob",  "Bobo", "Chip",    "Choon", "Gru",     "Holk", "Jim",
                               "Neil", "Pewe", "Piky", "Pranker", "Rambo", "Trashey", "Wuppy"};
    record.gameIndex = record.maxGameIndex = 2;
    record.playerMoney = 250;  // the second level costs 200
    ASSERT_TRUE(Pellum::GameUtility::SavePlayerData(record, dir));

    Ostmere::App::AppOptions o;
    o.dataFolder = dir;
    o.resourceRoot = OSTMERE_SOURCE_ROOT;
    o.headless = true;
    o.quietLog = true;
    auto rt = Ostmere::App::CreateGame(o);
    Ostmere::App::ScriptHooks hooks;
    hooks.findElement = [&](const std::string& name) -> std::optional<Engine::Vec2> {
        Engine::GameObject* element = Engine::FindUiElement(*rt, name);
        if (!element) return std::nullopt;
        return Engine::UiElementScreenCenter(*element);
    };
    std::ostringstream out, err;
    Ostmere::App::ScriptRunner runner(*rt, hooks, out);
    // The rewarded house ad grants its reward after 10 s; its close button is there from the start.
    std::istringstream script(R"(wait 6
click UpgradeBtn
frames 2
print state
click UpgradeBtn
wait 3
print state
click Claimx2Btn
wait 11
click RewardAdCloseBtn
wait 2
print state
click UpgradeBtn
wait 3
click Claimx2Btn
wait 2
click RewardAdCloseBtn
wait 2
print state
)");
    ASSERT_EQ(runner.Run(script, "upgrade", err), 0) << err.str();

    std::vector<nlohmann::json> states;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') states.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(states.size(), 4u) << out.str();
    // Paid: level 2 with its health, 50 left; the next upgrade (800) is out of reach.
    EXPECT_EQ(states[0]["baseLevel"], 2);
    EXPECT_EQ(states[0]["baseMaxHealth"], 900);
    EXPECT_EQ(states[0]["money"], 50);
    EXPECT_EQ(states[0]["upgradeBtn"]["byAds"], true);
    // Short of money with an ad ready: the offer opens with both buttons.
    ASSERT_EQ(states[1]["offers"].size(), 1u);
    EXPECT_EQ(states[1]["offers"][0]["panel"], "UpgradeBaseUIHandler");
    EXPECT_EQ(states[1]["offers"][0]["buttons"]["Claimx2Btn"], "shown");
    EXPECT_EQ(states[1]["offers"][0]["buttons"]["NoThankBtn"], "shown");
    // Watched to the end: level 3 for free, the offer closed.
    EXPECT_EQ(states[2]["baseLevel"], 3);
    EXPECT_EQ(states[2]["baseMaxHealth"], 1620);
    EXPECT_EQ(states[2]["money"], 50);
    EXPECT_TRUE(states[2]["offers"].empty());
    // Closed early: no upgrade, the offer still waits for an answer.
    EXPECT_EQ(states[3]["baseLevel"], 3);
    ASSERT_EQ(states[3]["offers"].size(), 1u);
    EXPECT_EQ(states[3]["offers"][0]["wasRewarded"], false);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace MatchTest
