// The browser stand-in of runs without a window (scripts, tests): it opens nothing and appends
// every address the game asked for to "opened_urls.jsonl" in the data folder, one JSON line each.
// The window build hands addresses to the desktop's browser instead (app/sdl).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/browser.h"

namespace Ostmere::Platform {

class LocalBrowser : public IBrowser {
  public:
    explicit LocalBrowser(std::filesystem::path file) : file_(std::move(file)) {}
    static constexpr const char* kFileName = "opened_urls.jsonl";

    bool OpenURL(const std::string& address) override;
    const std::vector<std::string>& Opened() const { return opened_; }

  private:
    std::filesystem::path file_;
    std::vector<std::string> opened_;
};

}  // namespace Ostmere::Platform
