/*
 * Counts analytics events and appends each to a file as a line of JSON, opening the file anew
 * every time.
 */
#include "platform/local/local_analytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Ostmere::Platform {

void LocalAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    if (!enabled_) return;
    // Counted before the file is tried, so EventsLogged includes events that could not be written.
    ++written_;
    if (file_.empty()) return;
    nlohmann::json params = nlohmann::json::object();
    // A repeated parameter name keeps the last value.
    for (const auto& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::json line{{"t", rt_.time().unscaledTime()}, {"event", name}, {"params", params}};
    std::ofstream out(file_, std::ios::app);
    if (!out) {
        Engine::LogWarning("analytics: cannot append to {}", file_.string());
        return;
    }
    out << line.dump() << '\n';
}

}  // namespace Ostmere::Platform
