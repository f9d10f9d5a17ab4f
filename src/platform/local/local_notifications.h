// The local-notification stand-in. What a phone's notification service keeps — the channels, the
// reminders scheduled and those on display — is kept in the data folder's "notifications.json",
// so it outlives the run just as on a phone, and a player or a test can read when the next
// reminder is due. While the game runs, a scheduled reminder whose time has come moves to the
// displayed list and is handed to the presenter (the desktop's own notification, in a window).
//
//   {"channels": [{"id": ..., "title": ..., "importance": 3, "description": ...}],
//    "scheduled": [{"id": 1, "channel": ..., "title": ..., "text": ..., "smallIcon": ...,
//                   "largeIcon": ..., "fireTime": "2026-12-24 10:30:00 +0100",
//                   "fireTimeUnix": 1766568600}],
//    "displayed": [...], "nextId": 2}
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"
#include "platform/notifications.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::Platform {

class LocalNotifications : public ILocalNotifications {
  public:
    using Presenter = std::function<void(const ScheduledNotification&)>;
    // `file` empty: kept in memory only. `now` reads the wall clock.
    LocalNotifications(Engine::Runtime& rt, std::filesystem::path file,
                       std::function<WallTime()> now);
    ~LocalNotifications() override;
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    static constexpr const char* kFileName = "notifications.json";

    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAllDisplayedNotifications() override;
    void CancelAllScheduledNotifications() override;
    std::optional<NotificationIntent> GetLastNotificationIntent() override;
    int SendNotification(const ScheduledNotification& notification) override;

    // The run was started by a tap on this notification (the launcher says so).
    void SetLaunchIntent(NotificationIntent intent) { intent_ = std::move(intent); }
    // The same by identifier: channel and title come from the record when it knows the id.
    void SetLaunchIntent(int id);
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    // Moves every scheduled notification whose time has come to the displayed list and presents
    // it. Runs by itself about once a second of real time.
    void DeliverDue();

    const nlohmann::json& Record() const { return doc_; }

  private:
    void Load();
    void Save() const;
    void Deliver(bool present);
    void CatchUp();
    Engine::Runtime& rt_;
    std::filesystem::path file_;
    std::function<WallTime()> now_;
    nlohmann::json doc_;
    std::optional<NotificationIntent> intent_;
    Presenter presenter_;
    double nextCheck_ = 0;
    bool caughtUp_ = false;
    Engine::EventToken hook_ = 0;
};

// A wall-clock instant in local time, "YYYY-MM-DD HH:MM:SS +hhmm".
std::string FormatLocalTime(WallTime t);

}  // namespace Ostmere::Platform
