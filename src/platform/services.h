// The outside services the game calls, as interfaces shaped by the operations it uses. Every
// runtime has one PlatformServices; it starts with the local stand-ins in platform/local/, and tests
// may swap any of them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Runtime;
}

namespace Ostmere::Platform {

using EventParams = std::vector<std::pair<std::string, std::string>>;

// Analytics and remote configuration.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // Starts initialisation; IsInitialized turns true once the service can take events.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // Returns false when the event was dropped (not initialised).
    virtual bool LogEvent(const std::string& name, const EventParams& params) = 0;
};

// The interstitial/rewarded/banner ad controller.
class IAdController {
public:
    virtual ~IAdController() = default;
    virtual bool IsInitialized() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsRewardedReady() const = 0;
    // True while a full-screen ad (or the short guard after it) is on screen.
    virtual bool IsShowingNormalAd() const = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual void ShowRewardedAd(std::function<void()> success, std::function<void()> fail,
                                const std::string& placement) = 0;
};

// App-open advertisements.
class IAppOpenAds {
public:
    virtual ~IAppOpenAds() = default;
    virtual bool IsReady() const = 0;
    // Returns whether an ad was shown.
    virtual bool Show(bool isFirstShow) = 0;
};

class INetwork {
public:
    virtual ~INetwork() = default;
    virtual bool IsInternetReachable() const = 0;
};

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Pulse(float intensity, float sharpness) = 0;
};

struct PlatformServices {
    explicit PlatformServices(Engine::Runtime& rt);
    ~PlatformServices();
    std::unique_ptr<IAnalytics> analytics;
    std::unique_ptr<IAdController> ads;
    std::unique_ptr<IAppOpenAds> appOpenAds;
    std::unique_ptr<INetwork> network;
    std::unique_ptr<IHaptics> haptics;
};

PlatformServices& Services();

}  // namespace Ostmere::Platform
