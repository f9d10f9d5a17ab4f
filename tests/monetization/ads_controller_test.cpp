// The ad controller against a fake SDK: the interstitial load loop, the test switches, the reward
// callbacks and the guard after a full-screen ad.
#include "monetization_fixture.h"

namespace MonetizationTest {
namespace {

using AdsControllerTest = MonetizationFixture;

TEST_F(AdsControllerTest, FailedLoadsRetryAfterDoublingDelaysUpTo64SecondsAndAReadyLoadResets) {
    Firebase();
    auto& c = Controller();
    ASSERT_EQ(sdk->loads.size(), 1u);  // the start-up load
    // Raises one load failure, steps until the fake records another load, and returns the delay in
    // game seconds. The 100 s cap exceeds the longest expected delay of 64 s and keeps a missing
    // retry from hanging the test: loads.back() is then the earlier load, the result is not
    // positive, and the caller's check fails.
    auto failAndWait = [&] {
        const double failedAt = rt->time().time();
        const std::size_t before = sdk->loads.size();
        sdk->events.interstitialLoadFailed.Raise({509, "No fill"});
        while (sdk->loads.size() == before && rt->time().time() < failedAt + 100)
            rt->Step();
        return sdk->loads.back() - failedAt;
    };
    const double want[] = {2, 4, 8, 16, 32, 64, 64};
    // The delay is 2 to the power of the attempt number, capped at 64: attempt 3 waits 8 s,
    // attempts 6 and 7 both wait 64 s. The tolerance is one and a half frames, since a retry can
    // only start on a frame step.
    for (double w : want)
        EXPECT_NEAR(failAndWait(), w, 1.5 / 60);
    // The counter keeps rising after the delay has reached its cap.
    EXPECT_EQ(c.retryAttemptInter, 7);

    sdk->events.interstitialReady.Raise();
    EXPECT_EQ(c.retryAttemptInter, 0);
    EXPECT_NEAR(failAndWait(), 2, 1.5 / 60);

    // Each failure is reported with the connection state, the code and the description.
    const auto& [name, params] = analytics->events.back();
    EXPECT_EQ(name, "ads_inter_loaded_fail");
    const auto& text = std::get<std::string>(params.at(0).value);
    // The test does not set the connection state, so either prefix is accepted.
    EXPECT_TRUE(text == "ReachableInternet 509 No fill" || text == "NoInternet 509 No fill")
        << text;
}

TEST_F(AdsControllerTest, TheNoInterAdsSwitchSilencesInterstitialsAndTheBannerEntirely) {
    Firebase();
    auto& c = Controller();
    Switch("BL_NoInterAds");
    // An interstitial is made ready so that the absence of a show comes from the switch, not from
    // a lack of ads.
    sdk->interReady = true;
    c.ShowInterstitial("");
    c.ShowBanner();
    EXPECT_EQ(sdk->interShows, 0);
    EXPECT_EQ(sdk->bannerLoads, 0);
    EXPECT_TRUE(attribution->events.empty());
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(AdsControllerTest, TheQuickRewardSwitchPaysAtOnceWithoutAnyAd) {
    Firebase();
    auto& c = Controller();
    Switch("BL_QuickRewardAds");
    int paid = 0;
    c.ShowRewardedAd([&] { ++paid; }, nullptr, "OnGivex2Endwave");
    // No frame is stepped after the request, so the reward must be paid inside the call itself.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(sdk->rewardShows, 0);
    EXPECT_TRUE(attribution->events.empty());
    EXPECT_TRUE(analytics->events.empty());
}

// The outcome is settled when the ad closes: a reward event raised before the close leads to the
// success callback, and a close without one leads to the fail callback. Either way exactly one
// callback runs, once, and one reload is announced.
TEST_F(AdsControllerTest, AClosedRewardedAdPaysOnlyWhenTheRewardCameFirst) {
    struct Case {
        bool rewarded;
        int success, fail;
    };
    auto& c = Controller();
    int reloads = 0;
    auto reload = AdsController::OnRewardAdReload().Connect([&] { ++reloads; });
    for (const Case k : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        sdk->rewardReady = true;
        int success = 0, fail = 0;
        reloads = 0;
        c.ShowRewardedAd([&] { ++success; }, [&] { ++fail; }, "OnUpgradeBase");
        // The attribution event name is "RewardAds" followed by the placement passed to the call.
        EXPECT_EQ(attribution->events.back(), "RewardAdsOnUpgradeBase");
        sdk->events.rewardedOpened.Raise();
        EXPECT_TRUE(c.isShowingNormalAd);
        if (k.rewarded) sdk->events.rewardedRewarded.Raise({"DefaultRewardedVideo", "Reward", 1});
        sdk->events.rewardedClosed.Raise();
        EXPECT_EQ(success, k.success) << k.rewarded;
        EXPECT_EQ(fail, k.fail) << k.rewarded;
        EXPECT_EQ(reloads, 1);
        // Outlasts the three-second guard after a closed ad, so the next case starts outside it.
        Seconds(3.1);
    }
}

TEST_F(AdsControllerTest, ARewardedRequestWithNoneReadyTellsThePlayerAndStoresNothing) {
    auto& c = Controller();
    std::vector<std::string> raised;
    auto notReady =
        AdsController::AdsRewardNotReady().Connect([&] { raised.push_back("not ready"); });
    auto reload = AdsController::OnRewardAdReload().Connect([&] { raised.push_back("reload"); });
    int paid = 0;
    c.ShowRewardedAd([&] { ++paid; }, nullptr, "OnUseSkill");
    // Both signals write to one list, which checks their order as well as their number.
    EXPECT_EQ(raised, (std::vector<std::string>{"not ready", "reload"}));
    EXPECT_EQ(sdk->rewardShows, 0);
    // An empty stored callback means a reward arriving later has nothing from this request to pay
    // out.
    EXPECT_FALSE(c.RewardedSuccessCallback);
    EXPECT_EQ(paid, 0);
}

TEST_F(AdsControllerTest, AnInterstitialWithinThreeSecondsOfAClosedAdFails) {
    Firebase();
    auto& c = Controller();
    sdk->interReady = true;
    c.ShowInterstitial("");
    sdk->events.interstitialOpened.Raise();
    sdk->events.interstitialClosed.Raise();
    // Closing the ad does not clear the flag; it stays set until the guard has run out.
    EXPECT_TRUE(c.isShowingNormalAd);
    rt->time().SetTimeScale(0);  // the guard runs on game time: a paused battle holds it
    Seconds(5);
    EXPECT_TRUE(c.isShowingNormalAd);
    rt->time().SetTimeScale(1);
    // Five seconds at time scale 0 did not count, so the guard stands at 2.9 s here and the next
    // request is refused. The further 0.15 s brings it to 3.05 s, past the limit.
    Seconds(2.9);
    c.ShowInterstitial("");
    EXPECT_EQ(analytics->Names().back(), "Inter_show_Fail");
    Seconds(0.15);
    EXPECT_FALSE(c.isShowingNormalAd);
    c.ShowInterstitial("");
    EXPECT_EQ(analytics->Names().back(), "Inter_show_Success");
    // The first and last requests reached the SDK; the refused one did not.
    EXPECT_EQ(sdk->interShows, 2);
}

}  // namespace
}  // namespace MonetizationTest
