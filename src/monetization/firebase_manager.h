// FirebaseManager: the game's one way to the cloud provider's analytics, remote configuration and
// push messaging. Every analytics event of the game goes through SendNormalEvent, which drops
// events until the services are initialised; the ad revenue of both ad SDKs becomes
// "ad_impression" events (sent straight to the service) and attribution revenue reports.
//
// The remote values are fetched, stored and logged at start-up; no rule of the game reads them.
#pragma once

#include <map>
#include <string>

#include "core/game_manager/singleton.h"
#include "engine/core/event.h"
#include "platform/ads/ad_types.h"
#include "platform/cloud/cloud_services.h"

namespace Ostmere {

class FirebaseManager : public Singleton<FirebaseManager> {
  public:
    bool isInitialized = false;
    std::map<std::string, Platform::ConfigValue> remoteDiction;

    // The remote-configuration keys and their defaults, in this order.
    static const std::vector<std::pair<std::string, Platform::ConfigValue>>& RemoteDefaults();

    void Initialize();
    void SendNormalEvent(const std::string& eventKey,
                         const Platform::AnalyticsParameters& parameters);

    void OnAdsRewardShow(const std::string& placement);
    void OnAdsRewardFail(const std::string& placement, const std::string& errorMsg);
    void OnAdsInterFail(const std::string& errorMsg);
    void OnAdsInterLoadedFail(const std::string& errorMsg);
    void OnAdsInterShow();

    // Mediation ad revenue (absent impression: only logged).
    static void SendImpressionSuccessEvent(const Platform::ImpressionData* impression);
    // App-open ad revenue; the value is in micro-units.
    static void OnAOAPaidEvent(const Platform::AdValue& adValue);

    // Log lines of the remote-value step, as the developer reads them (tests look at them too).
    static std::string ValueText(const Platform::ConfigValue& value);

    void OnDestroy() override;

  protected:
    void OnSingletonAwake() override;

  private:
    void SetUpServices();
    void FetchDataAsync();
    void FetchComplete(Platform::TaskOutcome outcome);
    void ApplyRemoteValues();
    bool initializeCalled_ = false;
    Engine::Connection token_, message_;
};

}  // namespace Ostmere
