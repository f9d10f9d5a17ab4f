// The attribution SDK on a desktop: in-app events and ad-revenue reports are appended as JSON
// lines to "attribution.jsonl" in the data folder:
//   {"t":3.2,"event":"af_rewarded_ad_eligible","values":{}}
//   {"t":9.0,"adRevenue":{"network":"HouseAds","mediation":"mediation","revenue":0.0025,
//    "currency":"USD","extra":{}}}
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/attribution/attribution_sdk.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::Platform {

class LocalAttribution : public IAttribution {
  public:
    LocalAttribution(Engine::Runtime& rt, std::filesystem::path file)
        : rt_(rt), file_(std::move(file)) {}
    void Start(const std::string& devKey, const std::string& appId) override;
    void SendEvent(const std::string& name,
                   const std::map<std::string, std::string>& values) override;
    void LogAdRevenue(const std::string& monetizationNetwork, MediationKind mediation,
                      double revenue, const std::string& currency,
                      const std::map<std::string, std::string>& extra) override;
    int linesWritten() const { return lines_; }

  private:
    void Append(nlohmann::json line);
    Engine::Runtime& rt_;
    std::filesystem::path file_;
    int lines_ = 0;
};

}  // namespace Ostmere::Platform
