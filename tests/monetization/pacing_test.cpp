// GameManager's ad entry points: when a paced or unpaced interstitial, a rewarded ad and an
// app-open ad reach the ad layer. The ad layer is a recorder on the links.
#include "core/game_manager/game_manager.h"
#include "core/service_links.h"
#include "monetization_fixture.h"

namespace MonetizationTest {
namespace {

// Checks when the game manager lets an ad request through, with the ad layer replaced by counters.
// SetUp creates the manager, gives it enough progress for a paced interstitial and fills the ad
// links with small functions that read or change the fixture's fields. A test moves the manager's
// own clock by writing timerCounter, calls an entry point and compares a counter before and after.
// No time really passes, so the pacing rests on the numbers written here.
class PacingTest : public MonetizationFixture {
  protected:
    GameManager* gm = nullptr;
    int inters = 0, rewards = 0, appOpens = 0, notReady = 0;
    bool showing = false, rewardReady = true;

    void SetUp() override {
        MonetizationFixture::SetUp();
        gm = &rt->CreateObject("GameManager").AddComponent<GameManager>();
        gm->isShowInternAdsInGamePlay = true;
        // With the gap counted from lastShowInter, the first ad falls due at (30 - gap) + gap = 30
        // seconds, whatever the gap is.
        gm->lastShowInter = 30 - gm->adsInterTimer;  // as when the manager starts
        gm->m_PlayerData.gameIndex = 1;
        gm->m_PlayerData.waveIndex = 1;
        auto& links = AdLinks::Current();
        links.isInterAdsReady = [] { return true; };
        // The function reads the field at call time, so a test can change showing halfway through
        // and the manager sees it on its next request.
        links.isShowingNormalAd = [this] { return showing; };
        links.isRewardAdsReady = [this] { return rewardReady; };
        links.showInterstitial = [this](const std::string&) { ++inters; };
        // The two callbacks are dropped, so a counted rewarded ad neither pays nor fails in these
        // tests.
        links.showRewardedAd = [this](std::function<void()>, std::function<void()>,
                                      const std::string&) { ++rewards; };
        links.rewardNotReady = [this] { ++notReady; };
        links.showAppOpenAdIfAvailable = [this] { ++appOpens; };
    }
    // Sets the clock, asks for a paced interstitial and tells whether that one request got
    // through. A request that does moves the gap, so the order of calls within a test matters.
    bool PacedAt(float t) {
        gm->timerCounter = t;
        const int before = inters;
        gm->ShowInterAds("");
        return inters > before;
    }
};

TEST_F(PacingTest, PacedInterstitialsWaitThirtySecondsThenTheGap) {
    struct Step {
        float t;
        bool shown;
    };
    // The ad at 30.0 starts a new gap of 25 seconds: 54.9 is still too early and 55.0 is just
    // enough, so the limit itself counts as due.
    for (const Step s :
         {Step{29.9f, false}, Step{30.0f, true}, Step{54.9f, false}, Step{55.0f, true}})
        EXPECT_EQ(PacedAt(s.t), s.shown) << s.t;
    EXPECT_EQ(gm->lastShowNormalAds, 55.0f);
    showing = true;  // an ad or its 3-s tail on screen
    EXPECT_FALSE(PacedAt(200));
}

TEST_F(PacingTest, ProgressGatesBothInterstitials) {
    struct Case {
        int gameIndex, waveIndex;
        bool paced, unpaced;
    };
    // In the first game the paced ad needs wave 1 and the unpaced one wave 3. From the second game
    // on, both pass even at wave 0.
    const Case cases[] = {{1, 0, false, false},
                          {1, 1, true, false},
                          {1, 2, true, false},
                          {1, 3, true, true},
                          {2, 0, true, true}};
    for (const Case& c : cases) {
        gm->m_PlayerData.gameIndex = c.gameIndex;
        gm->m_PlayerData.waveIndex = c.waveIndex;
        // Puts the last ad 1,100 seconds before the clock's 100. Otherwise the ads shown by the
        // previous case would hold this one back and hide the progress rule.
        gm->lastShowInter = -1000;
        EXPECT_EQ(PacedAt(100), c.paced) << c.gameIndex << "/" << c.waveIndex;
        // Counted afresh, because the paced request just above may already have raised the number.
        const int before = inters;
        gm->ShowInterAdsNoCaping("");
        EXPECT_EQ(inters > before, c.unpaced) << c.gameIndex << "/" << c.waveIndex;
    }
}

TEST_F(PacingTest, AnUnpacedInterstitialMovesTheGap) {
    gm->m_PlayerData.waveIndex = 3;
    gm->isShowInternAdsInGamePlay = false;  // the unpaced one ignores the switch
    gm->timerCounter = 40;
    gm->ShowInterAdsNoCaping("");
    EXPECT_EQ(inters, 1);
    gm->isShowInternAdsInGamePlay = true;
    // The unpaced ad went out at 40, so the next paced one is due at 40 + 25 = 65 and not at 64.9.
    EXPECT_FALSE(PacedAt(64.9f));
    EXPECT_TRUE(PacedAt(65.0f));
}

TEST_F(PacingTest, AppOpenAdsKeepFiveSecondsFromTheLastFullScreenRequest) {
    struct Case {
        bool isFirstShow;
        float sinceRequest;
        bool showingNormal;
        bool shown;
    };
    // Later shows are refused 4 seconds after the request and allowed after 6. A first show skips
    // that wait and passes after 1 second, but an ad already on screen stops it even after 10.
    const Case cases[] = {{false, 4, false, false},
                          {false, 6, false, true},
                          {true, 1, false, true},
                          {true, 10, true, false}};
    for (const Case& c : cases) {
        gm->timerCounter = 100;
        rewardReady = true;
        // The rewarded request serves to stamp the time of the last full-screen ad at 100, from
        // which the wait is measured.
        gm->ShowRewardAds(nullptr, nullptr, "OnGivex2Endwave");
        EXPECT_EQ(gm->lastShowNormalAds, 100);
        showing = c.showingNormal;
        gm->timerCounter = 100 + c.sinceRequest;
        const int before = appOpens;
        gm->ShowOAA(c.isFirstShow);
        EXPECT_EQ(appOpens > before, c.shown) << c.isFirstShow << " " << c.sinceRequest;
        showing = false;
    }
}

TEST_F(PacingTest, ARewardedRequestWithNoneReadyCallsNothingButTellsThePlayer) {
    rewardReady = false;
    gm->timerCounter = 50;
    bool paid = false;
    gm->ShowRewardAds([&] { paid = true; }, nullptr, "OnUseSkill");
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(notReady, 1);
    EXPECT_FALSE(paid);
    // The clock stood at 50, so the 0 shows that a refused request leaves no stamp and can't delay
    // a later app-open ad.
    EXPECT_EQ(gm->lastShowNormalAds, 0);
}

}  // namespace
}  // namespace MonetizationTest
