// The second ad SDK: app-open ads (full screen, shown when the app starts or returns) and a
// banner view of medium-rectangle size. Callbacks and events arrive on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "platform/ads/ad_types.h"

namespace Ostmere::Platform {

struct LoadAdError {
    std::string message;
    std::string cause;
};

// The tag has three states, so leaving it unset is not the same as setting it to false.
struct RequestConfiguration {
    std::optional<bool> tagForChildDirectedTreatment;  // empty: unspecified
    std::vector<std::string> testDeviceIds;
};

enum class ScreenOrientation { Portrait, Landscape };

class IAppOpenAd {
  public:
    virtual ~IAppOpenAd() = default;
    Engine::Event<> onAdFullScreenContentClosed;
    // A failed show carries an AdError with a code; a failed load carries a LoadAdError with a
    // cause.
    Engine::Event<const AdError&> onAdFullScreenContentFailed;
    Engine::Event<> onAdFullScreenContentOpened;
    Engine::Event<> onAdImpressionRecorded;
    // Micro-units: a valueMicros of 1500000 stands for 1.5 of the currency named beside it.
    Engine::Event<const AdValue&> onAdPaid;
    virtual void Show() = 0;
};

enum class BannerViewSize { MediumRectangle };

class IBannerView {
  public:
    virtual ~IBannerView() = default;
    Engine::Event<> onBannerAdLoaded;
    Engine::Event<const LoadAdError&> onBannerAdLoadFailed;
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class IAppOpenSdk {
  public:
    virtual ~IAppOpenSdk() = default;
    using LoadCallback =
        std::function<void(std::shared_ptr<IAppOpenAd> ad, std::optional<LoadAdError> error)>;

    virtual void SetiOSAppPauseOnBackground(bool on) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& config) = 0;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // Either argument of the callback can be empty, so test the error and the pointer before using
    // the ad. The ad is shared: keep the pointer for as long as its events are needed.
    virtual void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                               LoadCallback callback) = 0;
    // The outcome of loading comes through the view's events, so subscribe before calling LoadAd.
    virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId,
                                                          BannerViewSize size) = 0;
};

}  // namespace Ostmere::Platform
