/*
 * Connects the mediation SDK to the game: it loads and shows interstitial, rewarded and banner ads
 * and passes the SDK's events on to analytics, attribution and the reward callbacks. On waking it
 * connects the event handlers, fills AdLinks so that other code can reach it without a pointer,
 * adds a state report and only then starts the SDK. A show call merely asks; the outcome comes
 * through the event handlers, which keep the shared flags isShowingNormalAd, isFinishedWatchingAds
 * and _isLoadBanner. OnDestroy undoes connections, report and links.
 */
#include "monetization/ads_controller.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/service_links.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "monetization/action_helper.h"
#include "monetization/app_open_ad_manager.h"
#include "monetization/firebase_manager.h"
#include "platform/local/house_ad_screens.h"
#include "platform/local/service_settings.h"
#include "platform/services.h"
#include "ui/game_play_ui_controller.h"

namespace Ostmere {

namespace {

// Held by the runtime, not as a C++ static, so each Runtime has its own listeners.
struct AdsControllerStatics {
    Engine::OwnedEvent<void(), AdsController> onRewardAdReload;
};

AdsControllerStatics& Statics() {
    return Engine::Runtime::Current().Get<AdsControllerStatics>();
}

// Dereferenced without a test, so the mediation service has to be in place before the controller
// wakes.
Platform::IMediationSdk& Sdk() {
    return *Platform::Services().mediation;
}

// On only for a stored 1; a missing key reads as 0, and any other number also counts as off.
bool Switch(const char* key) {
    return Engine::Runtime::Current().prefs().GetInt(key, 0) == 1;
}

}  // namespace

Engine::OwnedEvent<void(), AdsController>& AdsController::OnRewardAdReload() {
    return Statics().onRewardAdReload;
}

// The HUD listens on its own link for this; the controller raises that very event.
Engine::Event<>& AdsController::AdsRewardNotReady() {
    return HudLinks::Current().adsRewardNotReady;
}

void AdsController::OnSingletonAwake() {
    auto& sdk = Sdk();
    sdk.SetClientSideRewardEvents(true);
    Engine::LogInfo("ads: advertising id {}", sdk.AdvertisingId());
    sdk.ValidateIntegration();
    Engine::LogInfo("ads: SDK version {}", sdk.Version());

    // Connected before Init below, so that events raised during start-up, such as sdkInitComplete,
    // are not lost. The handlers capture this, so their connections are kept in sdkEvents_ for
    // OnDestroy to drop.
    auto& e = sdk.events;
    sdkEvents_.push_back(e.interstitialReady.Connect([this] { InterstitialAdReadyEvent(); }));
    sdkEvents_.push_back(e.interstitialLoadFailed.Connect(
        [this](const Platform::AdError& x) { InterstitialAdLoadFailedEvent(x); }));
    sdkEvents_.push_back(
        e.interstitialShowSucceeded.Connect([this] { InterstitialOnAdShowSucceededEvent(); }));
    sdkEvents_.push_back(e.interstitialShowFailed.Connect(
        [this](const Platform::AdError& x) { InterstitialOnAdShowFailedEvent(x); }));
    sdkEvents_.push_back(e.interstitialClicked.Connect([this] { InterstitialOnAdClickedEvent(); }));
    sdkEvents_.push_back(e.interstitialOpened.Connect([this] { InterstitialOnAdOpenedEvent(); }));
    sdkEvents_.push_back(e.interstitialClosed.Connect([this] { InterstitialOnAdClosedEvent(); }));
    sdkEvents_.push_back(e.rewardedOpened.Connect([this] { RewardedVideoAdOpenedEvent(); }));
    sdkEvents_.push_back(e.rewardedClosed.Connect([this] { RewardedVideoAdClosedEvent(); }));
    sdkEvents_.push_back(e.rewardedAvailabilityChanged.Connect(
        [this](bool can) { RewardedVideoAvailabilityChangedEvent(can); }));
    sdkEvents_.push_back(e.rewardedStarted.Connect([this] { RewardedVideoAdStartedEvent(); }));
    sdkEvents_.push_back(e.rewardedEnded.Connect([this] { RewardedVideoAdEndedEvent(); }));
    sdkEvents_.push_back(e.rewardedRewarded.Connect(
        [this](const Platform::AdPlacement& p) { RewardedVideoAdRewardedEvent(p); }));
    sdkEvents_.push_back(e.rewardedShowFailed.Connect(
        [this](const Platform::AdError& x) { RewardedVideoAdShowFailedEvent(x); }));
    sdkEvents_.push_back(e.rewardedClicked.Connect(
        [this](const Platform::AdPlacement& p) { RewardedVideoAdClickedEvent(p); }));
    sdkEvents_.push_back(e.bannerLoaded.Connect([this] { BannerAdLoadedEvent(); }));
    sdkEvents_.push_back(e.bannerLoadFailed.Connect(
        [this](const Platform::AdError& x) { BannerAdLoadFailedEvent(x); }));
    sdkEvents_.push_back(e.bannerClicked.Connect([this] { BannerAdClickedEvent(); }));
    sdkEvents_.push_back(
        e.bannerScreenPresented.Connect([this] { BannerAdScreenPresentedEvent(); }));
    sdkEvents_.push_back(
        e.bannerScreenDismissed.Connect([this] { BannerAdScreenDismissedEvent(); }));
    sdkEvents_.push_back(
        e.bannerLeftApplication.Connect([this] { BannerAdLeftApplicationEvent(); }));
    sdkEvents_.push_back(e.impressionDataReady.Connect(
        [this](const Platform::ImpressionData& d) { ImpressionDataReadyEvent(d); }));
    sdkEvents_.push_back(e.sdkInitComplete.Connect([this] { OnSDKInitComplete(); }));

    auto& links = AdLinks::Current();
    // The links look up Instance() at each call instead of capturing this, so with no controller
    // the queries answer false and the show and hide calls do nothing.
    links.isInitialized = [] {
        auto* c = Instance();
        return c && c->IsInitialized;
    };
    links.isInterAdsReady = [] {
        auto* c = Instance();
        return c && c->IsInterAdsReady();
    };
    links.isRewardAdsReady = [] {
        auto* c = Instance();
        return c && c->IsRewardAdsReady();
    };
    links.isShowingNormalAd = [] {
        auto* c = Instance();
        return c && c->isShowingNormalAd;
    };
    links.rewardNotReady = [] { AdsRewardNotReady().Raise(); };
    links.showBanner = [] {
        if (auto* c = Instance()) c->ShowBanner();
    };
    links.hideBanner = [] {
        if (auto* c = Instance()) c->HideBanner();
    };
    links.showInterstitial = [](const std::string& placement) {
        if (auto* c = Instance()) c->ShowInterstitial(placement);
    };
    links.showRewardedAd = [](std::function<void()> success, std::function<void()> fail,
                              const std::string& placement) {
        if (auto* c = Instance()) c->ShowRewardedAd(std::move(success), std::move(fail), placement);
    };

    // Reads the live state whenever a report is gathered. It captures this, so report_ is kept for
    // OnDestroy to remove it.
    report_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        nlohmann::json& ads = out["ads"];
        nlohmann::json loaded = nlohmann::json::array();
        if (IsInterAdsReady()) loaded.push_back("interstitial");
        if (IsRewardAdsReady()) loaded.push_back("rewarded");
        if (_isLoadBanner) loaded.push_back("banner");
        // Without an AppOpenAdManager, app-open and mrec ads are left out of the list.
        if (auto* aoa = AppOpenAdManager::Instance()) {
            if (aoa->IsAdAvailable()) loaded.push_back("appOpen");
            if (aoa->mrecLoaded) loaded.push_back("mrec");
        }
        ads["initialized"] = IsInitialized;
        ads["loaded"] = loaded;
        ads["isShowingNormalAd"] = isShowingNormalAd;
        ads["lastPlacement"] = currentAdRewardPlacement;
        // What is on screen, as the player sees it.
        auto& services = Platform::Services();
        ads["screen"] = nullptr;
        if (services.screens->FullScreenShowing())
            ads["screen"] = Platform::FullScreenKindName(services.screens->FullScreen().kind());
        ads["bannerVisible"] = services.screens->BannerVisible();
        ads["mrecVisible"] = services.screens->AnyMrecVisible();
        out["analyticsEvents"] = services.analytics->EventsLogged();
    });

    const std::string& key = Platform::Services().Ids().mediationAppKey;
    sdk.Init(key);
    sdk.StartAdQuality(key);
    // Interstitials are fetched ahead of need; rewarded videos get no load call here, their
    // availability comes by event.
    LoadInterstitial();
}

void AdsController::OnDestroy() {
    sdkEvents_.clear();
    if (report_) runtime().Get<Engine::StateReport>().Remove(report_);
    // A second controller being destroyed must not cut the links of the registered one.
    if (IsRegisteredInstance()) {
        auto& links = AdLinks::Current();
        links.isInitialized = {};
        links.isInterAdsReady = {};
        links.isRewardAdsReady = {};
        links.isShowingNormalAd = {};
        links.showInterstitial = {};
        links.showRewardedAd = {};
        links.rewardNotReady = {};
        links.showBanner = {};
        links.hideBanner = {};
    }
}

// ---- helpers ----

std::string AdsController::GetInternetStatus() const {
    return Platform::Services().network->IsInternetReachable() ? "ReachableInternet" : "NoInternet";
}

// Reachability comes first, so failures while offline can be told apart: code 5 with the
// description "timeout" gives "NoInternet 5 timeout".
std::string AdsController::ErrorText(const Platform::AdError& error) const {
    return fmt::format("{} {} {}", GetInternetStatus(), error.code, error.description);
}

float AdsController::RetryDelay(int failures) {
    // Doubles per failure up to a cap: 1 gives 2 seconds, 3 gives 8, and 6 or more stay at 64.
    return std::pow(2.0f, static_cast<float>(std::min(6, failures)));
}

void AdsController::Attribution(const std::string& event) const {
    Platform::Services().attribution->SendEvent(event, {});
}

// Run when an ad closes or fails to show. The flag may stay up for as much as three seconds more,
// and while it does ShowInterstitial refuses, so the next interstitial does not follow at once.
void AdsController::StartFlagReset() {
    // Overlapping resets only ever clear the flag; one due after a new ad opened clears it early.
    StartRoutine(ActionHelper::StartAction([this] { isShowingNormalAd = false; }, 3));
}

bool AdsController::IsRewardAdsReady() const {
    return Sdk().IsRewardedVideoAvailable();
}
bool AdsController::IsInterAdsReady() const {
    return Sdk().IsInterstitialReady();
}

void AdsController::LoadInterstitial() {
    Sdk().LoadInterstitial();
}

// ---- interstitial ----

void AdsController::InterstitialAdReadyEvent() {
    Engine::LogInfo("INTER ADS IS ALREADY: {}", IsInterAdsReady() ? "True" : "False");
    Attribution("af_inters_api_called");
    // The next failure starts again at the shortest delay.
    retryAttemptInter = 0;
}

void AdsController::InterstitialAdLoadFailedEvent(const Platform::AdError& error) {
    const std::string text = ErrorText(error);
    // FirebaseManager may not exist; the analytics event is then skipped and the rest goes on, as
    // in the other handlers.
    if (auto* fm = FirebaseManager::Instance()) fm->OnAdsInterLoadedFail(text);
    Engine::LogInfo("LogEventAdsInterFail : {}", text);
    // Counted before the delay is worked out, so the first retry comes after 2 seconds. A retry
    // that fails lands here again, so loading goes on until an ad is ready.
    ++retryAttemptInter;
    StartRoutine(
        ActionHelper::StartAction([this] { LoadInterstitial(); }, RetryDelay(retryAttemptInter)));
}

void AdsController::ShowInterstitial(const std::string& placement) {
    // Checked ahead of the eligibility event, so nothing is reported while interstitials are
    // switched off.
    if (Switch("BL_NoInterAds")) return;
    Attribution("af_inters_ad_eligible");
    // The flag is raised by rewarded ads as well, so these hold interstitials back too.
    if (!IsInterAdsReady() || isShowingNormalAd) {
        if (auto* fm = FirebaseManager::Instance()) fm->SendNormalEvent("Inter_show_Fail", {});
        return;
    }
    // Marks the request to the SDK; the display itself is reported by InterstitialOnAdOpenedEvent.
    if (auto* fm = FirebaseManager::Instance()) fm->SendNormalEvent("Inter_show_Success", {});
    Attribution("InterAds" + placement);
    Sdk().ShowInterstitial(placement);
    Engine::LogInfo("---------SHOW INTER ADS ------------");
}

void AdsController::InterstitialOnAdOpenedEvent() {
    // Raised here and not in ShowInterstitial, since this event is what confirms that the ad is on
    // screen.
    isShowingNormalAd = true;
    Attribution("af_inters_displayed");
    if (auto* fm = FirebaseManager::Instance()) fm->OnAdsInterShow();
    Engine::LogInfo("ads: interstitial opened");
}

void AdsController::InterstitialOnAdClosedEvent() {
    StartFlagReset();
    // The ad just shown is used up, so the next one is fetched at once.
    LoadInterstitial();
}

void AdsController::InterstitialOnAdShowFailedEvent(const Platform::AdError& error) {
    StartFlagReset();
    if (auto* fm = FirebaseManager::Instance()) fm->OnAdsInterFail(ErrorText(error));
    Engine::LogInfo("LogEventAdsInterFail :  {} {}", error.code, error.description);
}

// ---- rewarded ----

void AdsController::ShowRewardedAd(std::function<void()> success, std::function<void()> fail,
                                   const std::string& adPlacement) {
    // With this switch on the reward is given at once, without an ad, attribution events or a
    // change to the stored placement.
    if (Switch("BL_QuickRewardAds")) {
        if (success) success();
        return;
    }
    Attribution("af_rewarded_ad_eligible");
    // Stored because the opened and show-failed events carry no placement; their analytics calls
    // and the state report read it from here.
    currentAdRewardPlacement = adPlacement;
    if (IsRewardAdsReady()) {
        Sdk().ShowRewardedVideo();
        isFinishedWatchingAds = false;
        RewardedSuccessCallback = std::move(success);
        RewardFailedCallback = std::move(fail);
        Attribution("RewardAds" + adPlacement);
        return;
    }
    Engine::LogInfo("Show Reward Ads Failed : ads no ready");
    AdsRewardNotReady().Raise();
    OnRewardAdReload().Raise();
}

void AdsController::RewardedVideoAdOpenedEvent() {
    Attribution("af_rewarded_displayed");
    if (auto* fm = FirebaseManager::Instance()) fm->OnAdsRewardShow(currentAdRewardPlacement);
    isShowingNormalAd = true;
}

void AdsController::RewardedVideoAdRewardedEvent(const Platform::AdPlacement& placement) {
    // Marks the ad as watched; the success callback is run not here but by
    // RewardedVideoAdClosedEvent, which reads this flag.
    isFinishedWatchingAds = true;
    Attribution("af_rewarded_ad_completed");
    Engine::LogInfo("ads: reward earned ({})", placement.rewardName);
}

// Settles the request by isFinishedWatchingAds: closing after the reward event runs success,
// closing before it runs fail, and either may be empty.
void AdsController::RewardedVideoAdClosedEvent() {
    StartFlagReset();
    // Copies: a callback may ask for the next rewarded ad and replace the stored pair.
    if (isFinishedWatchingAds) {
        if (auto success = RewardedSuccessCallback) success();
    } else {
        if (auto fail = RewardFailedCallback) fail();
    }
    OnRewardAdReload().Raise();
}

void AdsController::RewardedVideoAdShowFailedEvent(const Platform::AdError& error) {
    StartFlagReset();
    const std::string text = ErrorText(error);
    if (auto* fm = FirebaseManager::Instance()) fm->OnAdsRewardFail(currentAdRewardPlacement, text);
    Engine::LogInfo("LogEventAdsRewardFail : {}---{}", currentAdRewardPlacement, text);
}

// The reload event is raised for a loss as well as a gain, so listeners can turn off as well as
// on; only a gain is sent to attribution.
void AdsController::RewardedVideoAvailabilityChangedEvent(bool canShowAd) {
    if (canShowAd) Attribution("af_rewarded_api_called");
    OnRewardAdReload().Raise();
}

void AdsController::RewardedVideoAdStartedEvent() {
    Engine::LogInfo("ads: rewarded started");
}
void AdsController::RewardedVideoAdEndedEvent() {
    Engine::LogInfo("ads: rewarded ended");
}
void AdsController::RewardedVideoAdClickedEvent(const Platform::AdPlacement& placement) {
    Engine::LogInfo("ads: rewarded clicked ({})", placement.rewardName);
}

// ---- banner ----

void AdsController::ShowBanner() {
    // Banners obey the same switch as interstitials. Until BannerAdLoadedEvent has set
    // _isLoadBanner a call asks for a load at the bottom; after that it only displays.
    if (Switch("BL_NoInterAds")) return;
    if (_isLoadBanner)
        Sdk().DisplayBanner();
    else
        Sdk().LoadBanner(Platform::BannerSize::Standard, Platform::BannerPosition::Bottom);
}

// Leaves _isLoadBanner set, so the next ShowBanner displays without loading again.
void AdsController::HideBanner() {
    Sdk().HideBanner();
}

void AdsController::BannerAdLoadedEvent() {
    _isLoadBanner = true;
    Engine::LogInfo("ads: banner loaded");
}

// There is no timed retry as for interstitials: the flag is left as it was, so until a banner has
// loaded, the next ShowBanner asks again.
void AdsController::BannerAdLoadFailedEvent(const Platform::AdError& error) {
    Engine::LogInfo("ads: banner load failed {} {}", error.code, error.description);
}

// This handler and the three after it only log; no flag or analytics event hangs on them.
void AdsController::BannerAdClickedEvent() {
    Engine::LogInfo("ads: banner clicked");
}
void AdsController::BannerAdScreenPresentedEvent() {
    Engine::LogInfo("ads: banner screen presented");
}
void AdsController::BannerAdScreenDismissedEvent() {
    Engine::LogInfo("ads: banner screen dismissed");
}
void AdsController::BannerAdLeftApplicationEvent() {
    Engine::LogInfo("ads: banner left the app");
}

// ---- revenue and start-up ----

void AdsController::ImpressionDataReadyEvent(const Platform::ImpressionData& impression) {
    FirebaseManager::SendImpressionSuccessEvent(&impression);
}

// Other code sees the flag through the isInitialized link and the state report; no handler here
// sets it back.
void AdsController::OnSDKInitComplete() {
    // The start-up waits for this flag; set when the SDK says it is ready, so the splash ends as
    // soon as it can.
    IsInitialized = true;
    Engine::LogInfo("ads: SDK initialisation complete");
}

}  // namespace Ostmere
