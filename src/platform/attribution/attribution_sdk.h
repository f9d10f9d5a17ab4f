// The attribution SDK: in-app events by name and ad-revenue reports.
#pragma once

#include <map>
#include <string>

namespace Ostmere::Platform {

// Which kind of SDK mediated the revenue being reported.
enum class MediationKind { MediationSdk, AppOpenSdk };

class IAttribution {
  public:
    virtual ~IAttribution() = default;
    virtual void Start(const std::string& devKey, const std::string& appId) = 0;
    virtual void SendEvent(const std::string& name,
                           const std::map<std::string, std::string>& values) = 0;
    virtual void LogAdRevenue(const std::string& monetizationNetwork, MediationKind mediation,
                              double revenue, const std::string& currency,
                              const std::map<std::string, std::string>& extra) = 0;
};

}  // namespace Ostmere::Platform
