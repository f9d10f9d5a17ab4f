// How the game's lower layers reach the ad and analytics managers, which sit above them: through
// these per-runtime links, which the managers connect when they are created and disconnect when
// they go. An unconnected link answers "not ready" or drops the call, which is exactly what the
// game would see from an ad network with nothing to show or an analytics service not yet started.
//
//   ServiceCalls::SendNormalEvent("Win_Level_3", {{"WinLevel", std::string("3")}});
#pragma once

#include <functional>
#include <string>

#include "platform/cloud/cloud_services.h"

namespace Ostmere {

// AdsController and AppOpenAdManager, as GameManager's ad entry points use them.
struct AdLinks {
    std::function<bool()> isInitialized;  // AdsController.IsInitialized
    std::function<bool()> isInterAdsReady;
    std::function<bool()> isRewardAdsReady;
    std::function<bool()> isShowingNormalAd;
    std::function<void(const std::string& placement)> showInterstitial;
    std::function<void(std::function<void()> success, std::function<void()> fail,
                       const std::string& placement)>
        showRewardedAd;
    // Tells the player that no rewarded ad is ready (the HUD's "Reward Ads not ready").
    std::function<void()> rewardNotReady;
    // The bottom banner, which a lesson takes away while it needs the player's eyes.
    std::function<void()> showBanner;
    std::function<void()> hideBanner;
    // Connected while an AppOpenAdManager exists.
    std::function<bool()> isAppOpenAdAvailable;
    std::function<void()> showAppOpenAdIfAvailable;

    static AdLinks& Current();
};

// FirebaseManager, as every sender of analytics events uses it.
struct AnalyticsLinks {
    std::function<void()> initialize;
    std::function<bool()> isInitialized;
    std::function<void(const std::string& name, const Platform::AnalyticsParameters& params)>
        sendNormalEvent;

    static AnalyticsLinks& Current();
};

namespace ServiceCalls {
// FirebaseManager.SendNormalEvent; dropped while no analytics manager is connected.
void SendNormalEvent(const std::string& name, const Platform::AnalyticsParameters& params = {});
bool AnalyticsInitialized();
// AdsController.IsRewardAdsReady; false while no ad controller is connected.
bool RewardAdsReady();
// AdsController.ShowBanner / HideBanner; nothing while no ad controller is connected.
void ShowBanner();
void HideBanner();
}  // namespace ServiceCalls

}  // namespace Ostmere
