/*
 * Runs the delayed answers of the local services and gives them settings, file paths and chance
 * rolls. Post queues a callback, and a hook in the Input phase calls Tick, which takes out what
 * has fallen due and runs it. Settings are loaded at the first request and then kept, so
 * WriteServiceSetting, which edits the player's file, has to come before that.
 */
#include "platform/local/local_context.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/file_util.h"
#include "engine/core/json_data.h"
#include "engine/core/runtime.h"

namespace Ostmere::Platform {

LocalServiceContext::LocalServiceContext(Engine::Runtime& rt)
    : rt_(rt), random_(rt.options().seed * 0x9e3779b97f4a7c15ull + 17) {
    hook_ = rt_.AddPhaseHook(Engine::FramePhase::Input, [this] { Tick(); });
}

LocalServiceContext::~LocalServiceContext() {
    // The hook holds a bare `this`, so it must go before the object does.
    rt_.RemovePhaseHook(Engine::FramePhase::Input, hook_);
}

const ServiceSettings& LocalServiceContext::Settings() {
    if (!settings_)
        settings_ = LoadServiceSettings(rt_.DataFile(kSettingsFile), DataFile(kSettingsFile));
    return *settings_;
}

std::filesystem::path LocalServiceContext::DataFile(const char* name) const {
    if (rt_.dataFolder().empty()) return {};
    return rt_.dataFolder() / name;
}

void LocalServiceContext::Post(float seconds, std::weak_ptr<void> owner, std::function<void()> fn) {
    // The frame number keeps Post(0) out of the current frame: posted in frame 10, it runs in
    // frame 11 at the earliest.
    queue_.push_back({rt_.time().unscaledTime() + std::max(0.0f, seconds), rt_.time().frameCount(),
                      ++order_, std::move(owner), std::move(fn)});
}

bool LocalServiceContext::Chance(float p) {
    // Certain outcomes return without a draw, so they leave the random sequence where it was.
    if (p <= 0) return false;
    if (p >= 1) return true;
    return random_.Value01() < p;
}

void LocalServiceContext::Tick() {
    if (queue_.empty()) return;
    const double now = rt_.time().unscaledTime() + 1e-6;
    const std::uint64_t frame = rt_.time().frameCount();
    // Entries leave the queue before any of them runs, because a callback may call Post and so
    // change the queue under the loop.
    std::vector<Entry> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->frame < frame && it->due <= now) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    // Answers come in the order they fall due, and in the order asked when due together.
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // The owner is checked right before each call, since an earlier callback of this batch may
    // have destroyed it.
    for (auto& e : due)
        if (!e.owner.expired()) e.fn();
}

// Path ads.fillRate with value 0 turns an absent file into {"ads": {"fillRate": 0}}. Every return
// before the last one leaves the file untouched.
std::string WriteServiceSetting(Engine::Runtime& rt, const std::string& dottedPath,
                                const std::string& jsonValue) {
    auto& ctx = rt.Get<LocalServiceContext>();
    if (ctx.SettingsRead())
        return "the services have already read their settings; set them before the first frames";
    const auto file = ctx.DataFile(LocalServiceContext::kSettingsFile);
    if (file.empty()) return "this run has no data folder";
    nlohmann::json value = nlohmann::json::parse(jsonValue, nullptr, false);
    if (value.is_discarded()) return fmt::format("'{}' is not a JSON value", jsonValue);
    nlohmann::json doc = nlohmann::json::object();
    if (std::filesystem::exists(file)) {
        auto text = Engine::ReadWholeFile(file);
        // An unreadable file is parsed as empty text, which is no object, so it is refused and not
        // overwritten.
        doc = nlohmann::json::parse(text ? *text : std::string(), nullptr, false);
        if (!doc.is_object()) return fmt::format("{} holds no JSON object", file.string());
    }
    nlohmann::json* at = &doc;
    std::size_t from = 0;
    for (;;) {
        const std::size_t dot = dottedPath.find('.', from);
        const std::string key =
            dottedPath.substr(from, dot == std::string::npos ? dot : dot - from);
        if (key.empty()) return fmt::format("'{}' is not a dotted path", dottedPath);
        if (dot == std::string::npos) {
            (*at)[key] = value;
            break;
        }
        nlohmann::json& next = (*at)[key];
        // A missing member, or one that is no object, becomes an empty object so that the path can
        // go on.
        if (!next.is_object()) next = nlohmann::json::object();
        at = &next;
        from = dot + 1;
    }
    // Checked as the game will read it, so a typo fails here with its place.
    try {
        ParseServiceSettings(doc, file.string());
    } catch (const Engine::DataError& e) {
        return e.what();
    }
    return Engine::WriteFileAtomically(file, doc.dump(2) + "\n");
}

}  // namespace Ostmere::Platform
