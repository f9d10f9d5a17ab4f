// The end cards: the reward formula, the claims, and where the game goes after the coins.
#include <gtest/gtest.h>

#include "support/event_test_access.h"

#include <functional>
#include <string>
#include <vector>

#include "board/match_manager.h"
#include "core/event_manager.h"
#include "core/service_links.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "match_fixture.h"
#include "ui/end_card.h"
#include "ui/hud_scene.h"

namespace MatchTest {
namespace {

using Ostmere::EndCadUIHandler;

TEST(EndCardReward, PriceTimesFactorRoundedHalfToEven) {
    struct Case {
        int wasBought;
        float factor;
        double reward;
    };
    const Case cases[] = {
        {0, 1.5f, 15},  // MathPriceTower(0) is 10
        {0, 0.25f, 2},  // 2.5 -> 2
        {0, 0.75f, 8},  // 7.5 -> 8
        {1, 1.0f, 11},  // 10.7 in single precision
        {0, 0.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndCadUIHandler::RewardFor(c.wasBought, c.factor), c.reward)
            << c.wasBought << " " << c.factor;
}

// Rewarded ads that are always ready and always watched to the end; analytics kept in memory.
// Both stand in for the ad and analytics managers on the links the cards call through.
struct WatchedAds {
    std::vector<std::string> placements;
};
struct MemoryAnalytics {
    std::vector<std::string> events;
};

class EndCardTest : public MatchFixture {
  protected:
    EndCardTest() {
        rt->RegisterScene("MainScene", [this](Engine::Runtime& r) {
            ++builds;
            r.CreateObject("Camera").AddComponent<Engine::Camera>();
            r.CreateObject("Board").AddComponent<Ostmere::MatchManager>();
            Ostmere::BuildHud(r);
            auto& links = Ostmere::EndCardLinks::Current();
            links.getWinReward = [](int, int) { return 3.0f; };
            links.getLoseReward = [](int, int) { return 0.5f; };
        });
        analytics = &memoryAnalytics;
        Ostmere::AnalyticsLinks::Current().sendNormalEvent =
            [this](const std::string& name, const Ostmere::Platform::AnalyticsParameters& p) {
                memoryAnalytics.events.push_back(name + ":" + p.at(0).name + "=" +
                                                 std::get<std::string>(p.at(0).value));
            };
        Record().isAgree = true;
        rt->LoadScene("MainScene");
        Frames(3);
    }
    void WatchAds() {
        ads = &watchedAds;
        auto& links = Ostmere::AdLinks::Current();
        links.isRewardAdsReady = [] { return true; };
        links.showRewardedAd = [this](std::function<void()> success, std::function<void()>,
                                      const std::string& placement) {
            watchedAds.placements.push_back(placement);
            success();
        };
    }
    template <class Card>
    Card* Open() {
        return Ostmere::UiHandler::FirstOpen<Card>(*rt);
    }
    std::vector<std::string> OpenNames() { return Ostmere::UiHandler::OpenPanelNames(*rt); }

    int builds = 0;
    MemoryAnalytics memoryAnalytics;
    WatchedAds watchedAds;
    MemoryAnalytics* analytics = nullptr;
    WatchedAds* ads = nullptr;
};

TEST_F(EndCardTest, WinCardOpensTwoSecondsLaterOverAPausedBattle) {
    Record().waveIndex = 3;  // advanced by the spawner
    Engine::EventTestAccess::Raise(Ostmere::EventManager::OnWaveComplete());
    Seconds(1.9);
    EXPECT_TRUE(OpenNames().empty());
    EXPECT_EQ(rt->time().timeScale(), 1);
    Seconds(0.15);
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"GameWinUIHandler"});
    EXPECT_EQ(rt->time().timeScale(), 0);
    auto* card = Open<Ostmere::GameWinUIHandler>();
    EXPECT_EQ(card->reward, 30);
    EXPECT_EQ(card->waveIdTxt->text, "Wave 3");
    EXPECT_EQ(analytics->events, std::vector<std::string>{"Win_Level_3:WinLevel=3"});
    Seconds(2);
    EXPECT_EQ(card->rewardTxt->text, "30");  // counted up
}

TEST_F(EndCardTest, TheTenthWaveTellsTheLevelIsClear) {
    for (int wave : {9, 10}) {
        SCOPED_TRACE(wave);
        Record().waveIndex = wave;
        Engine::EventTestAccess::Raise(Ostmere::EventManager::OnWaveComplete());
        Seconds(2.1);
        auto* card = Open<Ostmere::GameWinUIHandler>();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->titleTxt->text, wave == 10 ? "LEVEL CLEAR!" : "VICTORY");
        card->TurnOff();
        Seconds(1);
    }
}

TEST_F(EndCardTest, WhereTheGameGoesAfterTheCoins) {
    struct Case {
        bool win;
        int waveIndex;
        bool doubled;
        int gameAfter, waveAfter;
        bool reload;
        double paid;
    };
    const Case cases[] = {
        {true, 3, false, 1, 3, false, 30},  // continues in place
        {true, 5, false, 1, 5, true, 30},   // reload after the fifth wave
        {true, 10, true, 2, 0, true, 60},   // next level after the tenth, doubled reward
        {false, 4, false, 1, 4, true, 5},   // a loss replays the wave
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waveIndex);
        if (c.doubled) WatchAds();
        Record().gameIndex = 1;
        Record().waveIndex = c.waveIndex;
        Record().playerMoney = 100;
        Ostmere::MatchManager::Instance()->matchEnd = true;
        int buildsBefore = builds;
        if (c.win)
            Engine::EventTestAccess::Raise(Ostmere::EventManager::OnWaveComplete());
        else
            Engine::EventTestAccess::Raise(Ostmere::EventManager::OnWaveFaile());
        Seconds(2.1);
        EndCadUIHandler* card =
            c.win ? static_cast<EndCadUIHandler*>(Open<Ostmere::GameWinUIHandler>())
                  : Open<Ostmere::GameLoseUIHandler>();
        ASSERT_NE(card, nullptr);
        if (c.doubled)
            card->Claimx2();
        else
            card->Claim();
        card->Claim();  // a second press pays nothing more
        card->Claimx2();
        Seconds(5);
        EXPECT_EQ(Record().playerMoney, 100 + c.paid);
        EXPECT_EQ(Record().gameIndex, c.gameAfter);
        EXPECT_EQ(Record().waveIndex, c.waveAfter);
        EXPECT_EQ(builds - buildsBefore, c.reload ? 1 : 0);
        EXPECT_EQ(rt->time().timeScale(), 1);
        EXPECT_TRUE(OpenNames().empty());
        if (!c.reload) {
            EXPECT_FALSE(Ostmere::MatchManager::Instance()->matchEnd);
        }
        if (c.doubled) {
            EXPECT_EQ(ads->placements, std::vector<std::string>{"OnGivex2Endwave"});
        }
    }
}

// A full-screen ad pauses the game as the won wave's card opens, and gives the clock back while the
// card is up: the card found 0, yet once claimed the battle goes on instead of freezing for good.
TEST_F(EndCardTest, TheBattleGoesOnAfterACardThatOpenedDuringAnAd) {
    Record().waveIndex = 3;
    Engine::EventTestAccess::Raise(Ostmere::EventManager::OnWaveComplete());
    Seconds(1.9);
    rt->time().SetTimeScale(0);  // the ad opens
    Seconds(0.2);
    auto* card = Open<Ostmere::GameWinUIHandler>();
    ASSERT_NE(card, nullptr);
    rt->time().SetTimeScale(1);  // the ad closes under the card
    Seconds(3);
    card->Claim();
    Seconds(5);
    EXPECT_TRUE(OpenNames().empty());
    EXPECT_EQ(rt->time().timeScale(), 1);
}

TEST_F(EndCardTest, DoubleClaimWithoutAnAdShowsNothingAndThePlainClaimStillPays) {
    Record().waveIndex = 2;
    Record().playerMoney = 0;
    Engine::EventTestAccess::Raise(Ostmere::EventManager::OnWaveComplete());
    Seconds(2.1);
    auto* card = Open<Ostmere::GameWinUIHandler>();
    ASSERT_NE(card, nullptr);
    card->Claimx2();  // no rewarded ad ready
    Seconds(1);
    EXPECT_EQ(Record().playerMoney, 0);
    card->Claim();
    Seconds(4);
    EXPECT_EQ(Record().playerMoney, 30);
}

}  // namespace
}  // namespace MatchTest
