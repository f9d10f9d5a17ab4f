// A fresh folder under the system's temporary directory that is removed, with everything in it,
// when it goes out of scope: the bot and the benchmark play their own records in one, so the
// player's save is never touched.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace Ostmere::App {

class ScratchFolder {
  public:
    // Anything left under that name by an earlier run that died is cleared first.
    explicit ScratchFolder(const std::string& name) {
        std::error_code ec;
        path_ = std::filesystem::temp_directory_path(ec) / name;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_, ec);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace Ostmere::App
