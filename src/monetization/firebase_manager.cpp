/*
 * Holds the remotely tunable settings in remoteDiction and sends ad events and revenue to
 * analytics and attribution. Initialize fills in the defaults and checks the cloud dependencies;
 * if they are available, SetUpServices turns the services on, registers the defaults and starts a
 * fetch, and a successful fetch is activated and copied over them by ApplyRemoteValues. Readers
 * therefore have usable settings from Initialize on, however the fetch ends. Each asynchronous
 * step holds a Ref and stops if the object is gone. Named events are dropped until isInitialized
 * is set, while revenue reports skip that check.
 */
#include "monetization/firebase_manager.h"

#include <fmt/format.h>

#include "core/service_links.h"
#include "engine/core/log.h"
#include "platform/local/service_settings.h"
#include "platform/services.h"

namespace Ostmere {

using Platform::ConfigValue;

// The type of each default matters: ApplyRemoteValues reads the same key with GetString, GetBool
// or GetDouble, and ValueText picks its format by the type held. The texts are spelled as
// std::string because a bare literal can turn into a bool under older variant rules.
const std::vector<std::pair<std::string, ConfigValue>>& FirebaseManager::RemoteDefaults() {
    static const std::vector<std::pair<std::string, ConfigValue>> defaults = {
        {"oaa_platform", std::string("max")},
        {"oaa_status", std::string("on")},
        {"topping_limit", false},
        {"inter_ads_capping", 15.0},
        {"afk_inter", std::string("on")},
    };
    return defaults;
}

// Tries text, then bool, and takes what remains as a double, so another type added to ConfigValue
// needs its own branch before the last line. false gives "False" and 15.0 gives "15".
std::string FirebaseManager::ValueText(const ConfigValue& value) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    // Stored as a float: its shortest decimal form ("15", "12.5").
    return fmt::format("{}", static_cast<float>(std::get<double>(value)));
}

void FirebaseManager::OnSingletonAwake() {
    if (Instance() != this) return;
    auto& links = AnalyticsLinks::Current();
    // Callers reach analytics through these links, which look up Instance() each time: with no
    // instance, isInitialized answers false and events are dropped.
    links.initialize = [] {
        if (auto* fm = Instance()) fm->Initialize();
    };
    links.isInitialized = [] {
        auto* fm = Instance();
        return fm && fm->isInitialized;
    };
    links.sendNormalEvent = [](const std::string& name, const Platform::AnalyticsParameters& p) {
        if (auto* fm = Instance()) fm->SendNormalEvent(name, p);
    };
}

void FirebaseManager::OnDestroy() {
    // Detached after a successful start (the connections hold nothing otherwise).
    token_.Disconnect();
    message_.Disconnect();
    // A destroyed duplicate leaves the live instance's links alone; otherwise assigning an empty
    // set clears all of them at once.
    if (Instance() == this || !Instance()) {
        auto& links = AnalyticsLinks::Current();
        links = AnalyticsLinks{};
    }
}

void FirebaseManager::Initialize() {
    if (initializeCalled_) return;  // start-up calls it once; a second call would register twice
    // Set before the asynchronous check, so a second call returns even while the first is pending.
    // It also stays set if the check fails, so calling again does not retry.
    initializeCalled_ = true;
    // Copied before anything asynchronous starts, so the settings can be read while the check and
    // the fetch are still running.
    for (const auto& [key, value] : RemoteDefaults())
        remoteDiction[key] = value;
    Engine::Ref<FirebaseManager> self = SelfRef<FirebaseManager>();
    Platform::Services().cloudApp->CheckAndFixDependenciesAsync(
        [self](Platform::DependencyStatus status) {
            FirebaseManager* fm = self.Get();
            if (!fm) return;
            // On this path isInitialized stays false and no fetch starts: SendNormalEvent keeps
            // dropping events and remoteDiction keeps its defaults.
            if (status != Platform::DependencyStatus::Available) {
                Engine::LogError("analytics: could not resolve all dependencies: {}",
                                 Platform::DependencyStatusName(status));
                return;
            }
            fm->SetUpServices();
        });
}

void FirebaseManager::SetUpServices() {
    auto& services = Platform::Services();
    services.analytics->SetAnalyticsCollectionEnabled(true);
    services.messaging->SetTokenRegistrationOnInitEnabled(true);
    // The connections are kept in members so that OnDestroy can disconnect them.
    token_ = services.messaging->tokenReceived.Connect(
        [](const std::string&) { Engine::LogInfo("analytics: received a registration token"); });
    message_ = services.messaging->messageReceived.Connect(
        [](const std::string& from) { Engine::LogInfo("Received a new message from: {}", from); });
    // Raised before the remote settings are requested, so events can go out without waiting for
    // the fetch.
    isInitialized = true;
    std::map<std::string, ConfigValue> defaults(remoteDiction.begin(), remoteDiction.end());
    Engine::Ref<FirebaseManager> self = SelfRef<FirebaseManager>();
    // The fetch starts from the completion callback, so the defaults are registered before any
    // fetched value can arrive.
    services.remoteConfig->SetDefaultsAsync(defaults, [self] {
        if (auto* fm = self.Get()) fm->FetchDataAsync();
    });
    Engine::LogInfo("analytics: services initialised");
}

void FirebaseManager::FetchDataAsync() {
    Engine::LogInfo("Fetching data...");
    Engine::Ref<FirebaseManager> self = SelfRef<FirebaseManager>();
    Platform::Services().remoteConfig->FetchAsync(0, [self](Platform::TaskOutcome outcome) {
        if (auto* fm = self.Get()) fm->FetchComplete(outcome);
    });
}

void FirebaseManager::FetchComplete(Platform::TaskOutcome outcome) {
    using Platform::TaskOutcome;
    // The task outcome only chooses the log line. What happens next depends on lastFetchStatus
    // below, and only Success leads to new values.
    if (outcome == TaskOutcome::Canceled)
        Engine::LogInfo("Fetch canceled.");
    else if (outcome == TaskOutcome::Faulted)
        Engine::LogInfo("Fetch encountered an error.");
    else
        Engine::LogInfo("Fetch completed successfully!");
    auto& config = *Platform::Services().remoteConfig;
    const Platform::ConfigInfo info = config.Info();
    switch (info.lastFetchStatus) {
        case Platform::LastFetchStatus::Success: {
            Engine::Ref<FirebaseManager> self = SelfRef<FirebaseManager>();
            // Fetched values take effect only once activated, so they are read in the completion
            // callback and not right after this call.
            config.ActivateAsync([self] {
                if (auto* fm = self.Get()) fm->ApplyRemoteValues();
            });
            break;
        }
        // Pending and Failure leave remoteDiction as it is, and no new fetch is scheduled from
        // here.
        case Platform::LastFetchStatus::Pending:
            Engine::LogInfo("Latest Fetch call still pending.");
            break;
        case Platform::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == Platform::FetchFailureReason::Throttled)
                Engine::LogInfo("Fetch throttled until {}", info.throttledEndTime);
            else if (info.lastFetchFailureReason == Platform::FetchFailureReason::Error)
                Engine::LogInfo("Error");
            break;
    }
}

void FirebaseManager::ApplyRemoteValues() {
    auto& config = *Platform::Services().remoteConfig;
    // An empty text from the server would blank a setting; the default stays instead.
    for (const char* key : {"oaa_platform", "oaa_status", "afk_inter"}) {
        std::string v = config.GetString(key);
        if (!v.empty()) remoteDiction[key] = v;
    }
    // A bool or a number has no empty form to test for, so these two are overwritten on every
    // apply. The number is narrowed to float, then stored as a double because ValueText reads that
    // type: 12.5 stays exact, while 0.1 becomes about 0.1000000015.
    remoteDiction["topping_limit"] = config.GetBool("topping_limit");
    remoteDiction["inter_ads_capping"] =
        static_cast<double>(static_cast<float>(config.GetDouble("inter_ads_capping")));
    for (const char* key : {"oaa_platform", "oaa_status", "inter_ads_capping"})
        Engine::LogInfo("Success: {}", ValueText(remoteDiction[key]));
    Engine::LogInfo("Success afk_inter: {}", ValueText(remoteDiction["afk_inter"]));
}

void FirebaseManager::SendNormalEvent(const std::string& eventKey,
                                      const Platform::AnalyticsParameters& parameters) {
    // Events sent before the services are set up are dropped, not queued.
    if (!isInitialized) return;
    Platform::Services().analytics->LogEvent(eventKey, parameters);
}

// This and the next four reports go through SendNormalEvent, so they share its check on
// isInitialized.
void FirebaseManager::OnAdsRewardShow(const std::string& placement) {
    SendNormalEvent("ads_reward_show", {{"placement", placement}});
}
void FirebaseManager::OnAdsRewardFail(const std::string& placement, const std::string& errorMsg) {
    SendNormalEvent("ads_reward_fail", {{"placement", placement}, {"errormsg", errorMsg}});
}
void FirebaseManager::OnAdsInterFail(const std::string& errorMsg) {
    SendNormalEvent("ad_inter_fail", {{"errormsg", errorMsg}});
}
void FirebaseManager::OnAdsInterLoadedFail(const std::string& errorMsg) {
    SendNormalEvent("ads_inter_loaded_fail", {{"errormsg", errorMsg}});
}
void FirebaseManager::OnAdsInterShow() {
    SendNormalEvent("ad_inter_show", {{"placement", std::string()}});
}

// Null is accepted: it is logged as "none" and nothing is sent. Otherwise the same revenue goes to
// both analytics and attribution.
void FirebaseManager::SendImpressionSuccessEvent(const Platform::ImpressionData* impression) {
    Engine::LogInfo("impression: {}", impression ? impression->ToString() : std::string("none"));
    if (!impression) return;
    auto& services = Platform::Services();
    // An impression without a revenue figure is still reported, with a value of 0.
    const double revenue = impression->revenue.value_or(0.0);
    // Revenue reports go straight to the service, initialised or not.
    services.analytics->LogEvent("ad_impression",
                                 {{"ad_platform", services.Ids().mediationPlatformName},
                                  {"ad_source", impression->adNetwork},
                                  {"ad_unit_name", impression->adUnit},
                                  {"ad_format", impression->instanceName},
                                  {"currency", std::string("USD")},
                                  {"value", revenue}});
    services.attribution->LogAdRevenue(impression->adNetwork, Platform::MediationKind::MediationSdk,
                                       revenue, "USD", {});
}

// Reports to analytics only; the app-open ad's paid handler calls this and tells attribution
// itself, so adding that report here would count the revenue twice. The value is converted from
// millionths, 12,500 giving 0.0125, and one network name fills both the platform and the source.
void FirebaseManager::OnAOAPaidEvent(const Platform::AdValue& adValue) {
    auto& services = Platform::Services();
    const std::string& network = services.Ids().appOpenNetworkName;
    services.analytics->LogEvent("ad_impression",
                                 {{"ad_platform", network},
                                  {"ad_source", network},
                                  {"ad_unit_name", std::string()},
                                  {"ad_format", std::string("AOA")},
                                  {"value", static_cast<double>(adValue.valueMicros) / 1'000'000.0},
                                  {"country_code", std::string()},
                                  {"currency", adValue.currencyCode}});
}

}  // namespace Ostmere
