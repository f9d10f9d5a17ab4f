// The outside services the game calls, as interfaces shaped by the operations it uses (ads/,
// cloud/, attribution/ and the small ones below). Every runtime has one PlatformServices; it
// starts with the local stand-ins of platform/local/, and tests may swap any of them before the
// game first uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/app_open_sdk.h"
#include "platform/ads/mediation_sdk.h"
#include "platform/attribution/attribution_sdk.h"
#include "platform/browser.h"
#include "platform/cloud/cloud_services.h"
#include "platform/notifications.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::Platform {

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

struct GameServiceIds;
class HouseAdScreens;
class LocalServiceContext;

struct PlatformServices {
    explicit PlatformServices(Engine::Runtime& rt);
    ~PlatformServices();
    // The local stand-ins' shared settings, queue and screens (first, so they outlive them).
    LocalServiceContext& local;
    std::unique_ptr<HouseAdScreens> screens;

    std::unique_ptr<IMediationSdk> mediation;
    std::unique_ptr<IAppOpenSdk> appOpen;
    std::unique_ptr<ICloudApp> cloudApp;
    std::unique_ptr<IAnalyticsService> analytics;
    std::unique_ptr<IMessaging> messaging;
    std::unique_ptr<IRemoteConfig> remoteConfig;
    std::unique_ptr<IAttribution> attribution;
    std::unique_ptr<INetwork> network;
    std::unique_ptr<IHaptics> haptics;
    // Before the notifications, which read it.
    std::unique_ptr<IWallClock> wallClock;
    std::unique_ptr<ILocalNotifications> notifications;
    std::unique_ptr<IBrowser> browser;

    // The identifiers and names the game hands the SDKs (settings).
    const GameServiceIds& Ids();
    // The web address of the app's page in the platform store (settings).
    const std::string& StorePageUrl();
    // The maker's privacy-policy page (settings; always an https address).
    const std::string& PrivacyPolicyUrl();
};

PlatformServices& Services();

}  // namespace Ostmere::Platform
