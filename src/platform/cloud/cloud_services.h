// The cloud provider's services: a dependency check, analytics, push messaging and remote
// configuration. Asynchronous steps complete later, on the main thread, through their callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/event.h"

namespace Ostmere::Platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

class ICloudApp {
  public:
    virtual ~ICloudApp() = default;
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
};

// One analytics parameter: a name and a text, a 64-bit integer or a double.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

class IAnalyticsService {
  public:
    virtual ~IAnalyticsService() = default;
    virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    // How many events reached the service this run.
    virtual int EventsLogged() const = 0;
};

class IMessaging {
  public:
    virtual ~IMessaging() = default;
    Engine::Event<const std::string&> tokenReceived;    // the registration token
    Engine::Event<const std::string&> messageReceived;  // the sender
    virtual void SetTokenRegistrationOnInitEnabled(bool on) = 0;
};

enum class TaskOutcome { Canceled, Faulted, Completed };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::string throttledEndTime;
};

using ConfigValue = std::variant<std::string, bool, double>;

class IRemoteConfig {
  public:
    virtual ~IRemoteConfig() = default;
    virtual void SetDefaultsAsync(const std::map<std::string, ConfigValue>& defaults,
                                  std::function<void()> done) = 0;
    virtual void FetchAsync(double cacheExpirationSeconds,
                            std::function<void(TaskOutcome)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    virtual void ActivateAsync(std::function<void()> done) = 0;
    // The active value, else the registered default, else the type's empty value.
    virtual std::string GetString(const std::string& key) const = 0;
    virtual bool GetBool(const std::string& key) const = 0;
    virtual double GetDouble(const std::string& key) const = 0;
};

}  // namespace Ostmere::Platform
