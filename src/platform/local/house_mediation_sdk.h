// The house-ad network behind the mediation SDK's interface. Loads take the configured delay and
// fill at the configured rate; shown ads are real screens (house_ad_screens.h) and report every
// step in the order a phone's SDK does:
//   interstitial: opened, show succeeded, impression; closed when the player closes it after
//                 the countdown; the next one must be loaded again.
//   rewarded:     loads by itself once started; on show: availability false, opened, started,
//                 impression; at the end of the ad: ended, rewarded; on close: closed, then it
//                 reloads (availability true once filled, or a retry after a failed load).
//   banner:       loaded (and displayed unless hidden) or load failed; clicks are reported.
#pragma once

#include <memory>

#include "platform/ads/mediation_sdk.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::Platform {

class LocalServiceContext;
class HouseAdScreens;

class HouseMediationSdk : public IMediationSdk {
  public:
    HouseMediationSdk(LocalServiceContext& context, HouseAdScreens& screens);

    void SetClientSideRewardEvents(bool on) override { clientSideRewards_ = on; }
    std::string AdvertisingId() const override;
    bool ValidateIntegration() override;
    std::string Version() const override { return "house-mediation 1.0"; }
    void Init(const std::string& appKey) override;
    void StartAdQuality(const std::string& appKey) override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interState_ == State::Ready; }
    void ShowInterstitial(const std::string& placement) override;

    bool IsRewardedVideoAvailable() const override { return rewardState_ == State::Ready; }
    void ShowRewardedVideo() override;

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;

    // For the scripted-play state and tests.
    bool initialized() const { return initialized_; }
    bool bannerLoaded() const { return bannerState_ == State::Ready; }
    bool bannerVisible() const;
    const char* Showing() const;  // "interstitial", "rewarded" or null

  private:
    enum class State { Idle, Loading, Ready, Showing };
    void LoadRewarded(float delay);
    void Impression(const char* format, const std::string& placement);
    LocalServiceContext& ctx_;
    HouseAdScreens& screens_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    bool clientSideRewards_ = false;
    bool initialized_ = false;
    bool initStarted_ = false;
    bool bannerHidden_ = false;
    State interState_ = State::Idle, rewardState_ = State::Idle, bannerState_ = State::Idle;
    int creative_ = 0;
};

}  // namespace Ostmere::Platform
