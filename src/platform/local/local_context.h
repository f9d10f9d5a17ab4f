// What the local stand-ins of one runtime share: their settings (read on first use), a queue that
// answers asynchronous requests later on the main thread, and a random generator of their own, so
// that ad fill never shifts the game's seeded randomness.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/random.h"
#include "platform/local/service_settings.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::Platform {

class LocalServiceContext {
  public:
    explicit LocalServiceContext(Engine::Runtime& rt);
    ~LocalServiceContext();
    LocalServiceContext(const LocalServiceContext&) = delete;
    LocalServiceContext& operator=(const LocalServiceContext&) = delete;

    static constexpr const char* kSettingsFile = "services.json";

    Engine::Runtime& runtime() const { return rt_; }
    const ServiceSettings& Settings();
    bool SettingsRead() const { return settings_.has_value(); }
    // Replaces the settings (tests that need no file).
    void SetSettings(ServiceSettings s) { settings_ = std::move(s); }
    // A file in the player's data folder; empty when the run has none.
    std::filesystem::path DataFile(const char* name) const;

    // Runs `fn` on the main thread, at the start of the first frame at least `seconds` of real
    // time from now (never in the frame that posted it), unless `owner` has gone by then.
    void Post(float seconds, std::weak_ptr<void> owner, std::function<void()> fn);
    std::size_t Pending() const { return queue_.size(); }

    // True with the given chance.
    bool Chance(float p);

  private:
    void Tick();
    struct Entry {
        double due;
        std::uint64_t frame;
        std::uint64_t order;
        std::weak_ptr<void> owner;
        std::function<void()> fn;
    };
    Engine::Runtime& rt_;
    std::optional<ServiceSettings> settings_;
    std::vector<Entry> queue_;
    std::uint64_t order_ = 0;
    Engine::Random random_;
    Engine::EventToken hook_ = 0;
};

// Sets one member of the data folder's services.json (creating the file and the objects on the
// path) to a JSON value. The settings are read once, when a service first needs them, so this
// must come before that; returns an error text or empty.
std::string WriteServiceSetting(Engine::Runtime& rt, const std::string& dottedPath,
                                const std::string& jsonValue);

}  // namespace Ostmere::Platform
