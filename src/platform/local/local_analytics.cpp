#include "platform/local/local_analytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace Ostmere::Platform {

bool LocalAnalytics::LogEvent(const std::string& name, const EventParams& params) {
    if (!initialized_) return false;
    ++written_;
    if (file_.empty()) return true;
    nlohmann::json line{{"event", name}};
    nlohmann::json p = nlohmann::json::object();
    for (auto& [k, v] : params) p[k] = v;
    line["params"] = std::move(p);
    std::ofstream out(file_, std::ios::app);
    if (!out) {
        Engine::LogWarning("analytics: cannot append to {}", file_.string());
        return true;
    }
    out << line.dump() << '\n';
    return true;
}

}  // namespace Ostmere::Platform
