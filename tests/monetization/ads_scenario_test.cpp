// The ads as a player meets them, in a whole headless game: "Claim x2" on the win card with a
// rewarded ad that is always ready (watched to the end, the reward is doubled and the steps land
// in the analytics and attribution files) and with one that never is (the game says so, the
// plain claim pays and the battle goes on).
#include <sstream>

#include "app/script/script_runner.h"
#include "core/event_manager.h"
#include "core/user_data/save_file.h"
#include "engine/core/file_util.h"
#include "engine/core/state_report.h"
#include "engine/ui/ui_find.h"
#include "support/game_fixture.h"
#include "ui/end_card.h"
#include "ui/ui_handler.h"

namespace {

using namespace Ostmere;

class AdsScenario : public GameTest::GameFixture {
  protected:
    GameWinUIHandler* WinCard() { return UiHandler::FirstOpen<GameWinUIHandler>(*rt); }
    // Carries out script lines against the running game; returns the error text, if any.
    std::string Play(const std::string& lines) {
        App::ScriptHooks hooks;
        hooks.findElement = [this](const std::string& name) -> std::optional<Engine::Vec2> {
            Engine::GameObject* element = Engine::FindUiElement(*rt, name);
            if (!element) return std::nullopt;
            return Engine::UiElementScreenCenter(*element);
        };
        std::ostringstream out, err;
        App::ScriptRunner runner(*rt, hooks, out);
        std::istringstream script(lines);
        runner.Run(script, "scenario", err);
        return err.str();
    }
    std::string Banner() {
        nlohmann::json s;
        rt->Get<Engine::StateReport>().Fill(s);
        return s.value("banner", std::string());
    }
};

TEST_F(AdsScenario, ClaimTwiceWithAnAdAlwaysReadyAndWithNone) {
    struct Case {
        const char* fill;
        bool watched;
    };
    for (const Case c : {Case{"1", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.fill);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ServicesFile(fmt::format(R"({{"ads": {{"initDelay": 0, "loadDelay": 0, "fillRate": {},
                                     "rewarded": {{"adLength": 6}}}}}})",
                                 c.fill));
        UserData record;
        record.towerNames = {"Tower_Lv12", "Tower_Lv12"};
        // Kinds and monsters already met: no new-unit preview stops the wave.
        for (int lv = 4; lv <= 12; ++lv)
            record.purchasedTower.push_back("Tower_Lv" + std::to_string(lv));
        record.unlockedMonsters = {"Ben",  "Bob",     "Bobo",  "Chip",    "Choon",
                                   "Gru",  "Holk",    "Jim",   "Neil",    "Pewe",
                                   "Piky", "Pranker", "Rambo", "Trashey", "Wuppy"};
        record.isAgree = true;
        TestSupport::PastTheLessons(record);
        ASSERT_TRUE(Pellum::GameUtility::SavePlayerData(record, dir));
        Launch();
        while (!WinCard() && rt->time().unscaledTime() < 120)
            rt->Step();
        GameWinUIHandler* card = WinCard();
        ASSERT_NE(card, nullptr) << "the first wave was not won";
        auto& gm = Manager();
        const double reward = card->reward, before = gm.PlayerMoney();

        ASSERT_EQ(Play("wait 4\nclick Claimx2Btn\nframes 2\n"), "");
        if (c.watched) {
            // The ad is up and the battle stands still under it; closing early is possible but
            // this player watches to the end.
            EXPECT_NE(Engine::FindUiElement(*rt, "RewardAdCloseBtn"), nullptr);
            ASSERT_EQ(Play("wait 6.1\nclick RewardAdCloseBtn\n"), "");
        } else {
            EXPECT_EQ(Engine::FindUiElement(*rt, "RewardAdCloseBtn"), nullptr);
            EXPECT_EQ(Banner(), "Reward Ads not ready");
            EXPECT_EQ(WinCard(), card) << "the card stays open for another choice";
            ASSERT_EQ(Play("click ClaimBtn\n"), "");
        }
        while (rt->time().timeScale() == 0 && rt->time().unscaledTime() < 200)
            rt->Step();
        EXPECT_EQ(gm.PlayerMoney(), before + (c.watched ? 2 : 1) * reward);
        int nextWave = -1;
        auto onStart =
            EventManager::OnStartNewWave().Connect([&](int wave, int) { nextWave = wave; });
        Play("wait 4\n");
        EXPECT_EQ(nextWave, 1) << "the battle goes on";

        auto events = Engine::ReadWholeFile(dir / "analytics.jsonl").value_or("");
        auto attribution = Engine::ReadWholeFile(dir / "attribution.jsonl").value_or("");
        EXPECT_NE(events.find(R"("event":"Win_Level_1","params":{"WinLevel":"1"})"),
                  std::string::npos)
            << events;
        const bool shown =
            events.find(R"("event":"ads_reward_show","params":{"placement":"OnGivex2Endwave"})") !=
            std::string::npos;
        EXPECT_EQ(shown, c.watched);
        EXPECT_EQ(events.find(R"("event":"ad_impression")") != std::string::npos, c.watched);
        for (const char* step : {"af_rewarded_ad_eligible", "RewardAdsOnGivex2Endwave",
                                 "af_rewarded_displayed", "af_rewarded_ad_completed"})
            EXPECT_EQ(attribution.find(step) != std::string::npos, c.watched) << step;
        rt.reset();
    }
}

}  // namespace
