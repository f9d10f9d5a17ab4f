/*
 * Sets up the daily reminder in one pass. NotificationInitialize loads the texts, clears what is
 * on display and looks at how the game was started; unless that or the player's preference stops
 * it, Setup_Notifications registers the channel and then schedules the next reminder. Texts and
 * handled ids live in a state object held by the runtime, so they last as long as that runtime.
 * Without a notification service the steps do nothing beyond loading the texts and logging.
 */
#include "services/notification_handler.h"

#include <algorithm>
#include <ctime>

#include "core/user_data/sdk_settings.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/runtime.h"
#include "platform/local/local_notifications.h"
#include "platform/local/service_settings.h"
#include "platform/services.h"

namespace Corvane {

namespace {

// The title and text here are the fallback, used when the settings file cannot be loaded.
struct NotificationState {
    std::vector<std::string> handledIds;
    std::string title = "We Miss You!";
    std::string desc = "Come Back! Come Back! Come Back!";
};

NotificationState& State() {
    return Engine::Runtime::Current().Get<NotificationState>();
}

// Folds ASCII letters only and leaves other bytes alone, so the result does not depend on the
// locale.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::vector<std::string>& NotificationHandler::Handled_Ids() {
    return State().handledIds;
}
std::string& NotificationHandler::m_Title() {
    return State().title;
}
std::string& NotificationHandler::m_Desc() {
    return State().desc;
}

std::string NotificationHandler::_Channel_Id() {
    return Ostmere::Platform::Services().Ids().packageName + "_notify_daily_reminder";
}

void NotificationHandler::NotificationInitialize() {
    Engine::LogInfo("NotificationManager: Start");
    auto& rt = Engine::Runtime::Current();
    // Done before the service is asked for anything, because Schedule_Daily_Reminder reads both
    // texts when it builds the notification.
    if (auto settings = GameUtils::LoadSDKSettings(rt.dataFolder(),
                                                   rt.DataFile(GameUtils::kGameConfigAssetFile))) {
        m_Title() = settings->notificationTitle;
        m_Desc() = settings->notificationDesc;
    }
    auto& service = Ostmere::Platform::Services().notifications;
    if (!service) return;
    service->CancelAllDisplayedNotifications();
    if (auto intent = service->GetLastNotificationIntent()) {
        Engine::LogInfo("notification_intent_data.Id: {}", intent->id);
        Engine::LogInfo("notification_intent_data.Channel: {}", intent->channel);
        Engine::LogInfo("notification_intent_data.Notification: {}", intent->notification);
        const std::string id = std::to_string(intent->id);
        auto& handled = Handled_Ids();
        // A reminder id seen for the first time is remembered and ends the set-up here. If the
        // same intent is reported again in this run, its id is found and the code goes on to
        // schedule as in an ordinary start.
        if (std::find(handled.begin(), handled.end(), id) == handled.end()) {
            handled.push_back(id);
            return;
        }
    }
    Engine::LogInfo("notification_intent_data is null or already handled");
    // Case is ignored, so "False" and "FALSE" switch the reminder off too; other values leave it
    // on.
    if (Lower(rt.prefs().GetString("notifications", "")) == "false") {
        Engine::LogInfo("Notifications Disabled");
        return;
    }
    Setup_Notifications();
}

void NotificationHandler::Setup_Notifications() {
    Engine::LogInfo("NotificationsManager: Setup_Notifications");
    // The channel comes first, since the reminder refers to it by the same id from _Channel_Id.
    Initialize();
    Schedule_Daily_Reminder();
}

void NotificationHandler::Initialize() {
    Engine::LogInfo("NotificationManager: Initialize");
    if (auto& service = Ostmere::Platform::Services().notifications)
        service->RegisterChannel({.id = _Channel_Id(),
                                  .title = _Channel_Title,
                                  .importance = 3,
                                  .description = _Channel_Description});
}

Ostmere::Platform::WallTime NotificationHandler::NextReminderTime(Ostmere::Platform::WallTime now) {
    const std::time_t nowSecs = std::chrono::system_clock::to_time_t(now);
    std::tm day{};
    localtime_r(&nowSecs, &day);
    // mktime normalises the fields, so the next day across a month end and a clock change
    // still lands on 10:30 local time.
    auto at = [&](int dayOffset) {
        // Works on a copy because mktime rewrites the fields it is given, and a second call must
        // start from the same day. With an offset of 1, January 31 becomes day 32, which mktime
        // turns into February 1.
        std::tm t = day;
        t.tm_mday += dayOffset;
        t.tm_hour = kReminderHour;
        t.tm_min = kReminderMinute;
        t.tm_sec = 0;
        // Lets mktime find out whether summer time applies on the target day; keeping today's flag
        // could move the reminder by an hour when the clocks change overnight.
        t.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&t));
    };
    auto t = at(0);
    // The comparison includes equality: at 09:00 the answer is today, at exactly 10:30:00 it is
    // already tomorrow, so the result is later than now.
    if (t <= now) t = at(1);
    return t;
}

void NotificationHandler::Schedule_Daily_Reminder() {
    Engine::LogInfo("NotificationManager: Schedule_Daily_Reminder");
    auto& services = Ostmere::Platform::Services();
    if (!services.notifications) return;
    // Cleared before the new one is sent; in the other order the fresh reminder would be cancelled
    // with the old ones.
    services.notifications->CancelAllScheduledNotifications();
    const auto t = NextReminderTime(services.wallClock->Now());
    Engine::LogInfo("Delivery Time: {}", Ostmere::Platform::FormatLocalTime(t));
    services.notifications->SendNotification({.channelId = _Channel_Id(),
                                              .title = m_Title(),
                                              .text = m_Desc(),
                                              .smallIcon = _Icon_Small,
                                              .largeIcon = _Icon_Large,
                                              .fireTime = t});
}

}  // namespace Corvane
