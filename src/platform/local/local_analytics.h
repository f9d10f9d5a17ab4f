// Analytics stand-in: events are appended as JSON lines to "analytics.jsonl" in the data folder
// (nothing is written when the runtime has no data folder). Events sent before Initialize are
// refused, as the real service does, so callers that care must wait for IsInitialized.
#pragma once

#include <filesystem>

#include "platform/services.h"

namespace Ostmere::Platform {

class LocalAnalytics : public IAnalytics {
public:
    explicit LocalAnalytics(std::filesystem::path file) : file_(std::move(file)) {}
    void Initialize() override { initialized_ = true; }
    bool IsInitialized() const override { return initialized_; }
    bool LogEvent(const std::string& name, const EventParams& params) override;
    int eventsWritten() const { return written_; }

private:
    std::filesystem::path file_;
    bool initialized_ = false;
    int written_ = 0;
};

}  // namespace Ostmere::Platform
