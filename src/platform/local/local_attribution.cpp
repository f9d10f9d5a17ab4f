/*
 * Turns events and revenue reports into JSON objects and passes them to Append, which alone stamps
 * the time and writes the file.
 */
#include "platform/local/local_attribution.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Ostmere::Platform {

void LocalAttribution::Start(const std::string& devKey, const std::string& appId) {
    // Only the key's length is logged, which keeps the key itself out of the log.
    Engine::LogInfo("attribution: started for '{}' (key of {} characters)", appId, devKey.size());
}

void LocalAttribution::SendEvent(const std::string& name,
                                 const std::map<std::string, std::string>& values) {
    Append({{"event", name}, {"values", values}});
}

void LocalAttribution::LogAdRevenue(const std::string& monetizationNetwork, MediationKind mediation,
                                    double revenue, const std::string& currency,
                                    const std::map<std::string, std::string>& extra) {
    Append({{"adRevenue",
             {{"network", monetizationNetwork},
              {"mediation", mediation == MediationKind::MediationSdk ? "mediation" : "appOpen"},
              {"revenue", revenue},
              {"currency", currency},
              {"extra", extra}}}});
}

void LocalAttribution::Append(nlohmann::json line) {
    // Counts every report, including those not written because there is no file or it cannot be
    // opened.
    ++lines_;
    if (file_.empty()) return;
    nlohmann::json out{{"t", rt_.time().unscaledTime()}};
    // Merges the report's keys beside "t"; a report with its own "t" would overwrite the time, so
    // callers must not use that key.
    out.update(line);
    std::ofstream f(file_, std::ios::app);
    if (!f) {
        Engine::LogWarning("attribution: cannot append to {}", file_.string());
        return;
    }
    f << out.dump() << '\n';
}

}  // namespace Ostmere::Platform
