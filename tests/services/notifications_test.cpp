// The daily reminder: when it is set for, what a start caused by it and the player's switch do,
// and where its title and text come from.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "core/user_data/sdk_settings.h"
#include "engine/core/prefs.h"
#include "platform/local/local_notifications.h"
#include "services/notification_handler.h"
#include "services_fixture.h"

namespace {

using namespace ServicesTest;
using Corvane::NotificationHandler;
using Ostmere::Platform::LocalNotifications;

// Checks the reminder's time calculation by itself, then whole runs that set, move, skip, show or
// drop the reminder. A ReminderTest sets its members first and then calls Run(); BeforeManager
// hands them to the new runtime's clock, launch intent and preferences before the manager starts.
// Results come from the reminder file on disk or from the live service behind Stand(). The data
// folder outlasts a run, so a second Run() in a test is a later start of the same game.
TEST(ReminderTime, IsTheNextHalfPastTenLocalTime) {
    struct Case {
        int hour, minute, second, ms;
        int expectedDay;  // 0 today, 1 tomorrow
    };
    // The next time is strictly later than now: 10:29:59.999 still gives today, one millisecond
    // later, while 10:30:00.000 exactly gives tomorrow.
    const Case cases[] = {
        {0, 0, 0, 0, 0},   {10, 29, 0, 0, 0}, {10, 29, 59, 999, 0}, {10, 30, 0, 0, 1},
        {10, 30, 0, 1, 1}, {10, 30, 1, 0, 1}, {17, 45, 0, 0, 1},    {23, 59, 59, 999, 1},
    };
    for (const Case& c : cases) {
        const WallTime now = LocalAt(0, c.hour, c.minute, c.second, c.ms);
        EXPECT_EQ(NotificationHandler::NextReminderTime(now), LocalAt(c.expectedDay, 10, 30, 0))
            << c.hour << ":" << c.minute << ":" << c.second << "." << c.ms;
    }
    // The last day of a month rolls over into the next.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    // Months count from 0, so 4 is May and the 5 expected below is June. At 11:00 today's time has
    // passed, and the day after 31 May has to become 1 June.
    t.tm_mon = 4;
    t.tm_mday = 31;
    t.tm_hour = 11;
    // Lets mktime work out whether daylight saving applies.
    t.tm_isdst = -1;
    const WallTime may31 = std::chrono::system_clock::from_time_t(std::mktime(&t));
    const std::time_t next =
        std::chrono::system_clock::to_time_t(NotificationHandler::NextReminderTime(may31));
    std::tm local{};
    localtime_r(&next, &local);
    EXPECT_EQ(local.tm_mon, 5);
    EXPECT_EQ(local.tm_mday, 1);
    EXPECT_EQ(local.tm_hour, 10);
    EXPECT_EQ(local.tm_min, 30);
}

class ReminderTest : public ServicesFixture {
  protected:
    // One minute before the reminder's time, so by default it is due the same day.
    WallTime startAt = LocalAt(0, 10, 29, 0);
    std::optional<int> tappedReminder;  // the id the launcher passes
    // A marker for writing no preference at all, kept apart from the empty string, which is a case
    // of its own.
    std::string notificationsPref = "<unset>";

    void BeforeManager() override {
        // Each start creates a new clock, so the time has to be set again here, before the manager
        // reads it.
        clock->now = startAt;
        if (tappedReminder) Stand().SetLaunchIntent(*tappedReminder);
        if (notificationsPref != "<unset>")
            rt->prefs().SetString("notifications", notificationsPref);
    }
    LocalNotifications& Stand() {
        // The cast to a reference throws if another kind of service is installed, so a wrong
        // set-up fails at once.
        return dynamic_cast<LocalNotifications&>(*Ostmere::Platform::Services().notifications);
    }
    // The reminder file as the next run (or a player) reads it.
    nlohmann::json File() {
        std::ifstream in(dir / LocalNotifications::kFileName);
        // Reads the disk anew on each call; a missing or empty file makes parse throw, which fails
        // the test.
        return nlohmann::json::parse(in);
    }
    void Run() {
        Start();
        // Start() only adds the manager. The reminder is set up during a frame, so the file is
        // worth reading only after these.
        Frames(2);
    }
    static std::int64_t Unix(WallTime t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    }
};

TEST_F(ReminderTest, EveryStartLeavesOneReminderForTheNextHalfPastTen) {
    Run();
    auto file = File();
    ASSERT_EQ(file["scheduled"].size(), 1u);
    // Refers into `file`, so it must not be used once `file` is read again below.
    const auto& r = file["scheduled"][0];
    EXPECT_EQ(r["fireTimeUnix"], Unix(LocalAt(0, 10, 30, 0)));
    EXPECT_EQ(r["fireTime"], Ostmere::Platform::FormatLocalTime(LocalAt(0, 10, 30, 0)));
    EXPECT_EQ(r["channel"], "ostmere.desktop_notify_daily_reminder");
    // No settings file: the designer asset's texts.
    EXPECT_EQ(r["title"], "We miss you!");
    EXPECT_EQ(r["text"], "Come back! Come back! Come back!");
    EXPECT_EQ(r["smallIcon"], "notify_icon_small");
    EXPECT_EQ(r["largeIcon"], "notify_icon_large");
    ASSERT_EQ(file["channels"].size(), 1u);
    EXPECT_EQ(file["channels"][0]["title"], "Daily Reminders");
    EXPECT_EQ(file["channels"][0]["importance"], 3);

    // Started again at half past ten: the reminder moves to tomorrow, and is still the only one.
    startAt = LocalAt(0, 10, 30, 0);
    Run();
    file = File();
    // The first run's reminder was still in the file, so a count of 1 shows that the new one
    // replaced it.
    ASSERT_EQ(file["scheduled"].size(), 1u);
    EXPECT_EQ(file["scheduled"][0]["fireTimeUnix"], Unix(LocalAt(1, 10, 30, 0)));
    EXPECT_EQ(file["channels"].size(), 1u);
}

TEST_F(ReminderTest, TheSettingsFileGivesTheTexts) {
    Corvane::CorvaneGameConfig settings;
    settings.notificationTitle = "The walls need you";
    settings.notificationDesc = "Your turrets are waiting.";
    // Saved before Run(), because the texts are taken when the reminder is set up at start.
    ASSERT_TRUE(Corvane::GameUtils::SaveSDKSettings(settings, dir));
    Run();
    EXPECT_EQ(File()["scheduled"][0]["title"], "The walls need you");
    EXPECT_EQ(File()["scheduled"][0]["text"], "Your turrets are waiting.");
}

TEST_F(ReminderTest, AStartCausedByTheReminderSchedulesNothing) {
    Run();
    // The next day's reminder went off at 10:30, and the player tapped it a minute later.
    tappedReminder = File()["scheduled"][0]["id"].get<int>();
    startAt = LocalAt(1, 10, 31, 0);
    Run();
    EXPECT_EQ(File()["scheduled"].size(), 0u);
    EXPECT_EQ(NotificationHandler::Handled_Ids(),
              std::vector<std::string>{std::to_string(*tappedReminder)});
    // The intent is still there after it was handled, so its presence alone does not mark a new
    // tap; the list of handled ids does.
    EXPECT_EQ(Stand().GetLastNotificationIntent()->channel,
              "ostmere.desktop_notify_daily_reminder");
    // The same tap already handled in this run: the next set-up schedules as usual.
    NotificationHandler::NotificationInitialize();
    ASSERT_EQ(File()["scheduled"].size(), 1u);
    // The clock still stands at 10:31 on day 1, so the next half past ten is on day 2.
    EXPECT_EQ(File()["scheduled"][0]["fireTimeUnix"], Unix(LocalAt(2, 10, 30, 0)));
}

TEST_F(ReminderTest, ThePlayersSwitch) {
    struct Case {
        const char* pref;
        bool scheduled;
    };
    // The word false switches the reminder off in each of these spellings; an empty or missing
    // value leaves it on.
    for (const Case c : {Case{"false", false}, Case{"FALSE", false}, Case{"False", false},
                         Case{"true", true}, Case{"", true}, Case{"<unset>", true}}) {
        SCOPED_TRACE(c.pref);
        std::filesystem::remove(dir / LocalNotifications::kFileName);
        std::filesystem::remove(dir / "prefs.json");
        notificationsPref = c.pref;
        Run();
        // Asks the live service, since a run that schedules nothing may leave no file for File()
        // to parse.
        EXPECT_EQ(Stand().Record()["scheduled"].size(), c.scheduled ? 1u : 0u);
    }
}

TEST_F(ReminderTest, AReminderDueWhileTheGameRunsIsShownOnce) {
    Run();
    std::vector<std::string> shown;
    Stand().SetPresenter(
        [&](const Ostmere::Platform::ScheduledNotification& n) { shown.push_back(n.title); });
    // One second early, even a direct request to deliver shows nothing.
    clock->now = LocalAt(0, 10, 29, 59);
    Stand().DeliverDue();
    EXPECT_TRUE(shown.empty());
    clock->now = LocalAt(0, 10, 30, 0);
    Frames(70);  // it looks by itself about once a second
    // The frames have already shown the reminder; this second request must not show it again, so
    // the list keeps a single title.
    Stand().DeliverDue();
    EXPECT_EQ(shown, std::vector<std::string>{"We miss you!"});
    EXPECT_EQ(File()["scheduled"].size(), 0u);
    EXPECT_EQ(File()["displayed"].size(), 1u);
}

TEST_F(ReminderTest, AReminderThatFellDueWhileTheGameWasClosedIsNotShownAtStart) {
    Run();
    // The next start, days later, with notifications switched off so nothing is rescheduled.
    notificationsPref = "false";
    startAt = LocalAt(3, 9, 0, 0);
    bool shown = false;
    // The old runtime closes first, because it writes its preferences on closing and the next one
    // starts on the same folder.
    rt.reset();
    // No manager, yet BeforeManager still sets the clock to day 3. What becomes of the overdue
    // reminder is up to the notification service alone.
    Start(false);
    Stand().SetPresenter([&](const auto&) { shown = true; });
    Frames(70);
    EXPECT_FALSE(shown);
    // The overdue reminder is dropped and does not stay waiting for a later start.
    EXPECT_EQ(File()["scheduled"].size(), 0u);
}

TEST_F(ReminderTest, ADamagedReminderFileIsKeptAsideAndTheGameGoesOn) {
    // Three depths of damage: text that is not JSON, valid JSON with a number where the list
    // belongs, and a complete layout whose one entry has a number as its title.
    for (const char* damaged :
         {"{not json", R"({"scheduled": 3})",
          R"({"channels": [], "scheduled": [{"title": 1}], "displayed": [], "nextId": 1})"}) {
        SCOPED_TRACE(damaged);
        // Clears the whole folder, so a .bad file from the row before cannot satisfy the last
        // check.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the damaged text is on disk
        // before the run opens it.
        std::ofstream(dir / LocalNotifications::kFileName) << damaged;
        Run();
        EXPECT_EQ(File()["scheduled"].size(), 1u);
        EXPECT_TRUE(
            std::filesystem::exists(dir / (std::string(LocalNotifications::kFileName) + ".bad")));
    }
}

}  // namespace
