// The local-notification service of the phone: a channel to post on, the reminders scheduled for
// later, the ones on display and the one whose tap started the app. Fire times are wall-clock
// instants; the caller works out local times through the wall clock below.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Ostmere::Platform {

using WallTime = std::chrono::system_clock::time_point;

struct NotificationChannel {
    std::string id;
    std::string title;
    int importance = 3;  // 3: shown, with sound, without popping over other apps
    std::string description;
};

struct ScheduledNotification {
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    WallTime fireTime;
};

// The notification whose tap started this run.
struct NotificationIntent {
    int id = 0;
    std::string channel;
    std::string notification;  // its title, as the service describes it
};

class ILocalNotifications {
  public:
    virtual ~ILocalNotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual std::optional<NotificationIntent> GetLastNotificationIntent() = 0;
    // Schedules one notification (no repetition); returns its identifier.
    virtual int SendNotification(const ScheduledNotification& notification) = 0;
};

// Now, on the machine's clock. Tests hand in a clock of their own.
class IWallClock {
  public:
    virtual ~IWallClock() = default;
    virtual WallTime Now() const = 0;
};

class SystemWallClock : public IWallClock {
  public:
    WallTime Now() const override { return std::chrono::system_clock::now(); }
};

}  // namespace Ostmere::Platform
