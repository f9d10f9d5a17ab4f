// The house-ad network as the game's SDK calls see it: the events of each ad in the order a phone
// reports them, the screens it puts up, the reward only for an ad watched to the end, and the
// clock that stands still under a full-screen ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_find.h"
#include "platform/local/house_ad_screens.h"
#include "platform/local/local_context.h"
#include "platform/services.h"

namespace {

using namespace Ostmere::Platform;

// Plays the local ad network through the same SDK interface the game uses and checks the order of
// its events. SetUp starts a runtime, sets short fixed delays and lengths, and subscribes to the
// SDK's events so that each adds a word to one shared list. A test asks for an ad, runs some
// seconds, presses buttons on the ad's screen and takes the list, which empties it for the next
// stage. The times run in the tests are chosen just past the delays set in SetUp, so changing one
// means changing the other.
class HouseAdsTest : public ::testing::Test {
  protected:
    std::unique_ptr<Engine::Runtime> rt;
    std::vector<std::string> seen;
    IMediationSdk* sdk = nullptr;

    void SetUp() override {
        Engine::RuntimeOptions o;
        o.quietLog = true;
        o.resourceRoot = OSTMERE_SOURCE_ROOT;
        o.referenceCanvas = {1080, 1920};
        rt = std::make_unique<Engine::Runtime>(o);
        ServiceSettings s;
        s.ads.initDelay = 0.5f;
        // The app-open ad is not in this list and keeps its default delay.
        for (auto* k : {&s.ads.interstitial, &s.ads.rewarded, &s.ads.banner})
            k->loadDelay = 1;
        s.ads.interstitial.adLength = 5;
        s.ads.rewarded.adLength = 10;
        Services().local.SetSettings(s);
        sdk = Services().mediation.get();
        auto& e = sdk->events;
        Record(e.sdkInitComplete, "init");
        Record(e.interstitialReady, "interReady");
        Record(e.interstitialOpened, "interOpened");
        Record(e.interstitialShowSucceeded, "interShown");
        Record(e.interstitialClosed, "interClosed");
        Record(e.interstitialClicked, "interClicked");
        e.interstitialLoadFailed.Add([this](const AdError& x) {
            seen.push_back("interLoadFailed " + std::to_string(x.code));
        });
        e.interstitialShowFailed.Add([this](const AdError& x) {
            seen.push_back("interShowFailed " + std::to_string(x.code));
        });
        e.rewardedAvailabilityChanged.Add(
            [this](bool can) { seen.push_back(can ? "available" : "unavailable"); });
        Record(e.rewardedOpened, "rewardOpened");
        Record(e.rewardedStarted, "rewardStarted");
        Record(e.rewardedEnded, "rewardEnded");
        e.rewardedRewarded.Add([this](const AdPlacement&) { seen.push_back("rewarded"); });
        Record(e.rewardedClosed, "rewardClosed");
        e.impressionDataReady.Add(
            [this](const ImpressionData& d) { seen.push_back("impression " + d.adUnit); });
        Record(e.bannerLoaded, "bannerLoaded");
    }
    void Record(Engine::Event<>& event, const char* name) {
        event.Add([this, name] { seen.push_back(name); });
    }
    void Seconds(double s) {
        // Unscaled time is needed because a full-screen ad sets the time scale to 0, and a loop on
        // scaled time would never end. The tiny amount taken off keeps rounding in the summed
        // frame times from adding an extra frame.
        const double end = rt->time().unscaledTime() + s - 1e-6;
        while (rt->time().unscaledTime() < end)
            rt->Step();
    }
    // Returns what was seen since the last call and leaves the list empty, so each expectation
    // covers just its own stage.
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
    // Presses the named button directly, without a pointer. False means no element of that name
    // was found, which is how a test shows that a close button isn't there yet. A name that is
    // found must belong to a button.
    bool Click(const char* name) {
        Engine::GameObject* o = Engine::FindUiElement(*rt, name);
        if (!o) return false;
        o->GetComponent<Engine::Button>()->Press();
        return true;
    }
    using V = std::vector<std::string>;
};

TEST_F(HouseAdsTest, AnInterstitialLoadsShowsAndClosesAfterItsCountdown) {
    sdk->Init("key");
    sdk->LoadInterstitial();
    // Just past the 0.5-second start, but short of the 1-second load. The load counts from its
    // request, so the ad is ready at about 1.0 and shows up in the next stage, which ends at 1.1.
    Seconds(0.6);
    EXPECT_EQ(Take(), V{"init"});
    Seconds(0.5);
    EXPECT_EQ(Take(), V{"interReady"});
    // Brings the time to 1.6. The rewarded load began when the start finished, so it is done at
    // 0.5 + 1 = 1.5.
    Seconds(0.5);
    EXPECT_EQ(Take(), V{"available"});  // the rewarded ad loads by itself after the start
    sdk->ShowInterstitial("");
    EXPECT_EQ(rt->time().timeScale(), 0) << "the game stands still under the ad";
    Seconds(0.05);
    EXPECT_EQ(Take(), (V{"interOpened", "interShown", "impression interstitial"}));
    // Showing uses up the loaded ad, which is why the second show at the end fails until another
    // one is loaded.
    EXPECT_FALSE(sdk->IsInterstitialReady());
    EXPECT_FALSE(Click("InterAdCloseBtn")) << "no close before the countdown ends";
    EXPECT_TRUE(Click("AdInstallBtn"));
    // With the 0.05 seconds already run this makes 5.05, just past the ad's 5-second length.
    Seconds(5);
    EXPECT_TRUE(Click("InterAdCloseBtn"));
    EXPECT_EQ(Take(), (V{"interClicked", "interClosed"}));
    EXPECT_EQ(rt->time().timeScale(), 1);
    sdk->ShowInterstitial("");  // nothing loaded: the SDK says so
    Seconds(0.05);
    EXPECT_EQ(Take(), V{"interShowFailed 509"});
}

TEST_F(HouseAdsTest, ARewardedAdRewardsOnlyWhenWatchedToTheEnd) {
    struct Case {
        double closeAfter;
        V events;
    };
    // The rewarded ad lasts 10 seconds. Closed at 3 it gives just the close event; at 10.1 the end
    // and the reward come first, and the close follows.
    const Case cases[] = {
        {3, {"rewardClosed"}},
        {10.1, {"rewardEnded", "rewarded", "rewardClosed"}},
    };
    sdk->Init("key");
    Seconds(1.6);
    EXPECT_EQ(Take(), (V{"init", "available"}));
    for (const Case& c : cases) {
        ASSERT_TRUE(sdk->IsRewardedVideoAvailable());
        sdk->ShowRewardedVideo();
        Seconds(0.05);
        EXPECT_EQ(Take(),
                  (V{"unavailable", "rewardOpened", "rewardStarted", "impression rewarded"}));
        // The 0.05 seconds run above count towards the viewing time, so they are taken off here.
        Seconds(c.closeAfter - 0.05);
        ASSERT_TRUE(Click("RewardAdCloseBtn"));
        EXPECT_EQ(Take(), c.events) << c.closeAfter;
        Seconds(1.05);
        EXPECT_EQ(Take(), V{"available"}) << "it loads the next one by itself";
    }
}

TEST_F(HouseAdsTest, AdsThatNeverFillOrFailToShowSayWhy) {
    ServiceSettings s;
    s.ads.initDelay = 0;
    s.ads.interstitial.loadDelay = 0;
    s.ads.interstitial.fillRate = 0;
    s.ads.rewarded.loadDelay = 0;
    s.ads.rewarded.showFailRate = 1;
    // Replaces the settings from SetUp as a whole. A fill rate of 0 makes each interstitial load
    // fail, and a show fail rate of 1 lets the rewarded ad load but never open.
    Services().local.SetSettings(s);
    sdk->LoadInterstitial();  // before the SDK has started
    Seconds(0.05);
    EXPECT_EQ(Take(), V{"interLoadFailed 508"});
    sdk->Init("key");
    Seconds(0.05);
    sdk->LoadInterstitial();
    Seconds(0.05);
    // The rewarded ad loads by itself as soon as the start is done, so its event comes before the
    // answer to the interstitial request made afterwards. Code 509 here means no ad was filled,
    // where 508 above meant not started.
    EXPECT_EQ(Take(), (V{"init", "available", "interLoadFailed 509"}));
    std::vector<int> failures;
    sdk->events.rewardedShowFailed.Add([&](const AdError& e) { failures.push_back(e.code); });
    sdk->ShowRewardedVideo();
    Seconds(0.05);
    EXPECT_EQ(failures, std::vector<int>{520});
    // A show that fails must not leave the game frozen: no screen is up and the time scale is
    // still 1.
    EXPECT_FALSE(Services().screens->FullScreenShowing());
    EXPECT_EQ(rt->time().timeScale(), 1);
}

TEST_F(HouseAdsTest, TheBannerShowsWhenLoadedUnlessHidden) {
    sdk->Init("key");
    sdk->LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    // Hidden while still loading. The load goes on and reports its end, but the banner stays off
    // the screen until DisplayBanner, which then needs no new load.
    sdk->HideBanner();
    Seconds(1.05);
    EXPECT_EQ(Take(), (V{"init", "bannerLoaded"}));
    EXPECT_FALSE(Services().screens->BannerVisible());
    sdk->DisplayBanner();
    EXPECT_TRUE(Services().screens->BannerVisible());
    EXPECT_NE(Engine::FindUiElement(*rt, "BannerAd"), nullptr);
}

TEST_F(HouseAdsTest, AppOpenAdsPayPerImpressionAndAreUsedOnce) {
    auto& appOpen = *Services().appOpen;
    bool started = false;
    // App-open ads have a start of their own, separate from the SDK's Init, and it waits for the
    // same 0.5-second delay.
    appOpen.Initialize([&] { started = true; });
    Seconds(0.55);
    ASSERT_TRUE(started);
    std::shared_ptr<IAppOpenAd> ad;
    appOpen.LoadAppOpenAd(
        "unit", ScreenOrientation::Portrait,
        [&](std::shared_ptr<IAppOpenAd> a, std::optional<LoadAdError>) { ad = a; });
    Seconds(0.55);
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    std::int64_t paid = 0;
    ad->onAdFullScreenContentOpened.Add([&] { events.push_back("opened"); });
    ad->onAdPaid.Add([&](const AdValue& v) { paid = v.valueMicros; });
    ad->onAdFullScreenContentClosed.Add([&] { events.push_back("closed"); });
    ad->onAdFullScreenContentFailed.Add([&](const AdError&) { events.push_back("failed"); });
    ad->Show();
    Seconds(5.1);
    EXPECT_TRUE(Click("AppOpenAdCloseBtn"));
    // Paid amounts are in millionths: 0.0025 x 1,000,000 = 2500.
    EXPECT_EQ(paid, 2500);  // the default settings' 0.0025 dollars
    ad->Show();
    Seconds(0.05);
    // The second Show gives "failed" and no second "opened", so a new ad has to be loaded for each
    // showing.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed", "failed"}));
}

}  // namespace
