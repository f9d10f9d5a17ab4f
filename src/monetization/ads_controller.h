// AdsController: the game's only user of the ad mediation SDK. It starts the SDK, keeps one
// interstitial loaded (retrying failed loads after 2, 4, 8, 16, 32 and then 64 s of game time),
// shows interstitials and rewarded ads when asked, runs the reward callbacks when a rewarded ad
// closes, shows and hides the bottom banner, and reports every step to analytics and attribution.
// When ads appear is decided elsewhere (GameManager's pacing); this class decides nothing.
//
// Test switches in the preferences: "BL_NoInterAds" = 1 silences interstitials and the banner
// entirely; "BL_QuickRewardAds" = 1 pays rewarded requests at once, without an ad.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/game_manager/singleton.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "platform/ads/ad_types.h"

namespace Ostmere {

class AdsController : public Singleton<AdsController, SingletonRule::LatestTakesOver> {
  public:
    // Raised whenever rewarded availability may have changed.
    static Engine::OwnedEvent<void(), AdsController>& OnRewardAdReload();
    // Raised when a rewarded ad was asked for and none was ready (the HUD says so).
    static Engine::Event<>& AdsRewardNotReady();

    bool IsInitialized = false;
    bool isShowingNormalAd = false;
    bool isFinishedWatchingAds = false;
    std::function<void()> RewardedSuccessCallback;
    std::function<void()> RewardFailedCallback;
    std::string currentAdRewardPlacement;
    int retryAttemptInter = 0;
    bool _isLoadBanner = false;

    void ShowInterstitial(const std::string& placement);
    void ShowRewardedAd(std::function<void()> success, std::function<void()> fail,
                        const std::string& adPlacement);
    bool IsRewardAdsReady() const;
    bool IsInterAdsReady() const;
    void LoadInterstitial();
    void ShowBanner();
    void HideBanner();
    std::string GetInternetStatus() const;
    // "<internet status> <code> <description>".
    std::string ErrorText(const Platform::AdError& error) const;
    // Seconds until the next load after `failures` failed ones: 2^min(6, failures).
    static float RetryDelay(int failures);

    // SDK event handlers.
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const Platform::AdError& error);
    void InterstitialOnAdShowSucceededEvent() {}
    void InterstitialOnAdShowFailedEvent(const Platform::AdError& error);
    void InterstitialOnAdClickedEvent() {}
    void InterstitialOnAdOpenedEvent();
    void InterstitialOnAdClosedEvent();
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool canShowAd);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const Platform::AdPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const Platform::AdError& error);
    void RewardedVideoAdClickedEvent(const Platform::AdPlacement& placement);
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const Platform::AdError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent();
    void ImpressionDataReadyEvent(const Platform::ImpressionData& impression);
    void OnSDKInitComplete();

    void OnSingletonAwake() override;
    void OnDestroy() override;

  private:
    void StartFlagReset();
    void Attribution(const std::string& event) const;
    std::vector<Engine::Connection> sdkEvents_;
    Engine::EventToken report_ = 0;
};

}  // namespace Ostmere
