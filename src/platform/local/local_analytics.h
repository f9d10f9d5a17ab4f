// The analytics service on a desktop: every event is appended as one JSON line to "analytics.jsonl"
// in the data folder (nothing is written when the run has no data folder):
//   {"t":12.5,"event":"Win_Level_3","params":{"WinLevel":"3"}}
// "t" is seconds of real time since start; parameter values keep their type (text, integer or
// number), so a reader sees what the game sent. Collection is on unless switched off, as the
// service's is; events logged while it is off are not written.
#pragma once

#include <filesystem>

#include "platform/cloud/cloud_services.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::Platform {

class LocalAnalytics : public IAnalyticsService {
  public:
    LocalAnalytics(Engine::Runtime& rt, std::filesystem::path file)
        : rt_(rt), file_(std::move(file)) {}
    void SetAnalyticsCollectionEnabled(bool on) override { enabled_ = on; }
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    int EventsLogged() const override { return written_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    Engine::Runtime& rt_;
    std::filesystem::path file_;
    bool enabled_ = true;
    int written_ = 0;
};

}  // namespace Ostmere::Platform
