// The ad mediation SDK: interstitial, rewarded and banner ads, impression revenue records and an
// ad-quality module. Every event is raised on the main thread, inside a frame.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "platform/ads/ad_types.h"

namespace Ostmere::Platform {

enum class BannerSize { Standard };
enum class BannerPosition { Bottom, Top };

struct MediationEvents {
    Engine::Event<> interstitialReady;
    Engine::Event<const AdError&> interstitialLoadFailed;
    Engine::Event<> interstitialShowSucceeded;
    Engine::Event<const AdError&> interstitialShowFailed;
    Engine::Event<> interstitialClicked;
    Engine::Event<> interstitialOpened;
    Engine::Event<> interstitialClosed;

    Engine::Event<> rewardedOpened;
    Engine::Event<> rewardedClosed;
    Engine::Event<bool> rewardedAvailabilityChanged;
    Engine::Event<> rewardedStarted;
    Engine::Event<> rewardedEnded;
    Engine::Event<const AdPlacement&> rewardedRewarded;
    Engine::Event<const AdError&> rewardedShowFailed;
    Engine::Event<const AdPlacement&> rewardedClicked;

    Engine::Event<> bannerLoaded;
    Engine::Event<const AdError&> bannerLoadFailed;
    Engine::Event<> bannerClicked;
    Engine::Event<> bannerScreenPresented;
    Engine::Event<> bannerScreenDismissed;
    Engine::Event<> bannerLeftApplication;

    Engine::Event<const ImpressionData&> impressionDataReady;
    Engine::Event<> sdkInitComplete;
};

class IMediationSdk {
  public:
    virtual ~IMediationSdk() = default;
    MediationEvents events;

    // Configuration before Init.
    virtual void SetClientSideRewardEvents(bool on) = 0;
    virtual std::string AdvertisingId() const = 0;
    // Logs what is missing from the integration; returns whether it is complete.
    virtual bool ValidateIntegration() = 0;
    virtual std::string Version() const = 0;

    virtual void Init(const std::string& appKey) = 0;
    virtual void StartAdQuality(const std::string& appKey) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;

    // Rewarded ads load by themselves once the SDK has started.
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // A loaded banner is displayed at once unless it was hidden.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Ostmere::Platform
