// The daily return reminder. At every start of the game (once per run) the notification service
// gets the channel and one reminder for the next 10:30 local time, replacing whatever was
// scheduled before, so at most one is ever pending. A start caused by tapping a reminder
// schedules nothing, and neither does a player who has switched the preference "notifications"
// to "false".
#pragma once

#include <string>
#include <vector>

#include "platform/notifications.h"

namespace Corvane {

class NotificationHandler {
  public:
    // Designer constants.
    static constexpr const char* _Icon_Small = "notify_icon_small";
    static constexpr const char* _Icon_Large = "notify_icon_large";
    static constexpr const char* _Channel_Title = "Daily Reminders";
    static constexpr const char* _Channel_Description =
        "Get daily updates to see anything you missed.";
    static constexpr int kReminderHour = 10;
    static constexpr int kReminderMinute = 30;

    // The run's state (kept in the runtime, like every static of the game).
    static std::vector<std::string>& Handled_Ids();
    static std::string& m_Title();
    static std::string& m_Desc();
    // The app's package identifier followed by "_notify_daily_reminder".
    static std::string _Channel_Id();

    static void NotificationInitialize();
    static void Setup_Notifications();
    static void Initialize();
    static void Schedule_Daily_Reminder();

    // Today at 10:30:00 local time when that is still to come, otherwise tomorrow at 10:30.
    static Ostmere::Platform::WallTime NextReminderTime(Ostmere::Platform::WallTime now);
};

}  // namespace Corvane
