/*
 * Answers dependency checks, token registration and remote configuration from the local settings,
 * passing each reply to the context's Post with the cloud delay. Remote configuration keeps three
 * layers: FetchAsync fills the fetched values, ActivateAsync copies them over the active ones, and
 * reads look in the active values before the defaults. A fetched value therefore stays invisible
 * until it is activated.
 */
#include "platform/local/local_cloud.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/runtime.h"
#include "platform/local/local_context.h"

namespace Ostmere::Platform {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

void LocalCloudApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    const auto& c = ctx_.Settings().cloud;
    // Decided at the call, not when the reply is delivered. Any unrecognised setting, a misspelt
    // one included, counts as UnavailableOther.
    DependencyStatus status =
        c.dependencies == "available"              ? DependencyStatus::Available
        : c.dependencies == "unavailable-disabled" ? DependencyStatus::UnavailableDisabled
        : c.dependencies == "unavailable-missing"  ? DependencyStatus::UnavailableMissing
                                                   : DependencyStatus::UnavailableOther;
    ctx_.Post(c.delay, life_, [status, done = std::move(done)] {
        if (done) done(status);
    });
}

void LocalMessaging::SetTokenRegistrationOnInitEnabled(bool on) {
    if (!on || sent_) return;
    // Set before the delay, so repeated calls yield one token. Switching registration off later
    // does not recall it.
    sent_ = true;
    const auto seed = ctx_.runtime().options().seed;
    ctx_.Post(ctx_.Settings().cloud.delay, life_,
              [this, seed] { tokenReceived.Raise(fmt::format("local-token-{:016x}", seed)); });
}

void LocalRemoteConfig::SetDefaultsAsync(const std::map<std::string, ConfigValue>& defaults,
                                         std::function<void()> done) {
    // Replaces the whole set at once, so reads see the new defaults before done is called.
    defaults_ = defaults;
    ctx_.Post(ctx_.Settings().cloud.delay, life_, [done = std::move(done)] {
        if (done) done();
    });
}

void LocalRemoteConfig::FetchAsync(double, std::function<void(TaskOutcome)> done) {
    info_.lastFetchStatus = LastFetchStatus::Pending;
    ctx_.Post(ctx_.Settings().cloud.delay, life_, [this, done = std::move(done)] {
        const auto& c = ctx_.Settings().cloud;
        // The outcome and the fetch status come from separate settings, so a Completed task can
        // still carry a Failure status; a caller has to look at both.
        TaskOutcome outcome = c.fetchOutcome == "canceled"  ? TaskOutcome::Canceled
                              : c.fetchOutcome == "faulted" ? TaskOutcome::Faulted
                                                            : TaskOutcome::Completed;
        info_.lastFetchStatus = c.fetchStatus == "success"   ? LastFetchStatus::Success
                                : c.fetchStatus == "pending" ? LastFetchStatus::Pending
                                                             : LastFetchStatus::Failure;
        // The reason means something only for a failure; with any other status it is reset to
        // Invalid, so no earlier reason lingers.
        info_.lastFetchFailureReason =
            LastFetchStatus::Failure == info_.lastFetchStatus
                ? (c.failureReason == "throttled" ? FetchFailureReason::Throttled
                   : c.failureReason == "error"   ? FetchFailureReason::Error
                                                  : FetchFailureReason::Invalid)
                : FetchFailureReason::Invalid;
        info_.throttledEndTime = c.throttledEndTime;
        if (info_.lastFetchStatus == LastFetchStatus::Success) {
            // A success replaces the previous fetch entirely, while any other status leaves those
            // values ready to activate.
            fetched_.clear();
            for (auto& [key, v] : c.remoteValues.items()) {
                if (v.is_string())
                    fetched_[key] = v.get<std::string>();
                else if (v.is_boolean())
                    fetched_[key] = v.get<bool>();
                else
                    fetched_[key] = v.get<double>();
            }
        }
        if (done) done(outcome);
    });
}

void LocalRemoteConfig::ActivateAsync(std::function<void()> done) {
    ctx_.Post(ctx_.Settings().cloud.delay, life_, [this, done = std::move(done)] {
        // Merges rather than replaces: a key missing from a later fetch keeps the value activated
        // before.
        for (auto& [k, v] : fetched_)
            active_[k] = v;
        if (done) done();
    });
}

// The pointer leads into the maps, so it has to be used before a later activation or new defaults
// change them.
const ConfigValue* LocalRemoteConfig::Find(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return &it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
    return nullptr;
}

// Values convert the way the service's typed reads do: a bool reads as "true"/"false" text, a
// text as a bool when it says "true" or "1", as a number when it holds one.
std::string LocalRemoteConfig::GetString(const std::string& key) const {
    const ConfigValue* v = Find(key);
    if (!v) return {};
    if (auto* s = std::get_if<std::string>(v)) return *s;
    if (auto* b = std::get_if<bool>(v)) return *b ? "true" : "false";
    return fmt::format("{}", std::get<double>(*v));
}

bool LocalRemoteConfig::GetBool(const std::string& key) const {
    const ConfigValue* v = Find(key);
    if (!v) return false;
    if (auto* b = std::get_if<bool>(v)) return *b;
    // The match is exact, so "True" and "yes" read as false.
    if (auto* s = std::get_if<std::string>(v)) return *s == "true" || *s == "1";
    return std::get<double>(*v) != 0;
}

double LocalRemoteConfig::GetDouble(const std::string& key) const {
    const ConfigValue* v = Find(key);
    if (!v) return 0;
    if (auto* d = std::get_if<double>(v)) return *d;
    if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    const auto& s = std::get<std::string>(*v);
    double out = 0;
    // Reads a number from the start of the text and ignores the rest: "12abc" gives 12. Text that
    // does not begin with a number, even through a leading space, leaves out at 0.
    std::from_chars(s.data(), s.data() + s.size(), out);
    return out;
}

}  // namespace Ostmere::Platform
