/*
 * Keeps channels and reminders in one JSON record and writes it back to its file after each
 * change. A reminder enters the scheduled list through SendNotification, and Deliver moves it to
 * the displayed list once its time has come. The AfterFrame hook drives this about once a second.
 * CatchUp runs once, ahead of the first use, and clears what fell due earlier without presenting
 * it, so new entry points that read or change the lists should call it first.
 */
#include "platform/local/local_notifications.h"

#include <ctime>

#include "engine/core/file_util.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Ostmere::Platform {

namespace {

constexpr double kCheckEverySeconds = 1;

nlohmann::json EmptyRecord() {
    return {{"channels", nlohmann::json::array()},
            {"scheduled", nlohmann::json::array()},
            {"displayed", nlohmann::json::array()},
            {"nextId", 1}};
}

// The record is the game's own file, but a player may have edited it: every list and field the
// stand-in relies on must have its shape, or the whole file is set aside.
bool WellFormed(const nlohmann::json& doc) {
    if (!doc.is_object()) return false;
    for (const char* list : {"channels", "scheduled", "displayed"})
        if (!doc.contains(list) || !doc[list].is_array()) return false;
    // Deliver and FromJson read these fields without further checks, so one bad entry condemns the
    // record. An id is not demanded; SetLaunchIntent falls back to -1 for an entry without one.
    for (const char* list : {"scheduled", "displayed"})
        for (const auto& n : doc[list])
            if (!n.is_object() || !n.contains("fireTimeUnix") ||
                !n["fireTimeUnix"].is_number_integer() || !n.contains("title") ||
                !n["title"].is_string() || !n.contains("text") || !n["text"].is_string())
                return false;
    return doc.contains("nextId") && doc["nextId"].is_number_integer() && doc["nextId"] >= 1;
}

// An absent channel or icon becomes empty text. The time has no fallback, because WellFormed or
// SendNotification has already seen to it that it is there.
ScheduledNotification FromJson(const nlohmann::json& n) {
    ScheduledNotification s;
    s.channelId = n.value("channel", "");
    s.title = n.value("title", "");
    s.text = n.value("text", "");
    s.smallIcon = n.value("smallIcon", "");
    s.largeIcon = n.value("largeIcon", "");
    s.fireTime = WallTime{std::chrono::seconds{n["fireTimeUnix"].get<std::int64_t>()}};
    return s;
}

}  // namespace

std::string FormatLocalTime(WallTime t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S %z", &local);
    return buf;
}

LocalNotifications::LocalNotifications(Engine::Runtime& rt, std::filesystem::path file,
                                       std::function<WallTime()> now)
    : rt_(rt), file_(std::move(file)), now_(std::move(now)), doc_(EmptyRecord()) {
    // The record starts out empty and valid, so a missing or damaged file needs no further
    // handling.
    Load();
    hook_ = rt_.AddPhaseHook(Engine::FramePhase::AfterFrame, [this] {
        CatchUp();
        // nextCheck_ starts at 0, so the first frame already makes a check.
        if (rt_.time().unscaledTime() < nextCheck_) return;
        nextCheck_ = rt_.time().unscaledTime() + kCheckEverySeconds;
        DeliverDue();
    });
}

LocalNotifications::~LocalNotifications() {
    rt_.RemovePhaseHook(Engine::FramePhase::AfterFrame, hook_);
}

void LocalNotifications::Load() {
    if (file_.empty() || !std::filesystem::exists(file_)) return;
    auto bytes = Engine::ReadWholeFile(file_, 1u << 20);
    // Starting from a discarded value lets a file that cannot be read fail WellFormed just like
    // broken JSON.
    nlohmann::json doc = nlohmann::json(nlohmann::json::value_t::discarded);
    if (bytes) doc = nlohmann::json::parse(*bytes, nullptr, false);
    if (WellFormed(doc)) {
        doc_ = std::move(doc);
        return;
    }
    // Moved away first, since the next Save would write over the damaged file. When the rename
    // fails, the warning reads "kept as is (could not rename)".
    const auto aside = Engine::KeepAside(file_);
    Engine::LogWarning("notifications: {} is damaged; kept as {} and started empty", file_.string(),
                       aside.empty() ? "is (could not rename)" : aside.string());
}

void LocalNotifications::CatchUp() {
    // What fell due while the game was closed a phone would have shown back then; here nobody
    // did, and a stale reminder popping up at start would only confuse. This waits for the first
    // use, so that the clock it reads is the one the run ends up with.
    if (caughtUp_) return;
    caughtUp_ = true;
    Deliver(false);
}

void LocalNotifications::Save() const {
    if (file_.empty()) return;
    const std::string problem = Engine::WriteFileAtomically(file_, doc_.dump(2) + "\n");
    if (!problem.empty()) Engine::LogWarning("notifications: {}", problem);
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    CatchUp();
    nlohmann::json channels = nlohmann::json::array();
    // A channel with the same id is left out and added again at the end, so registering twice
    // updates it and makes no duplicate.
    for (const auto& c : doc_["channels"])
        if (!c.is_object() || c.value("id", "") != channel.id) channels.push_back(c);
    channels.push_back({{"id", channel.id},
                        {"title", channel.title},
                        {"importance", channel.importance},
                        {"description", channel.description}});
    doc_["channels"] = std::move(channels);
    Save();
}

void LocalNotifications::CancelAllDisplayedNotifications() {
    // Catching up first moves reminders that fell due while the game was closed to the displayed
    // list, so they are cleared here as well.
    CatchUp();
    doc_["displayed"] = nlohmann::json::array();
    Save();
}

void LocalNotifications::CancelAllScheduledNotifications() {
    // Catching up first lets reminders that are already due reach the displayed list before the
    // scheduled one is emptied.
    CatchUp();
    doc_["scheduled"] = nlohmann::json::array();
    Save();
}

void LocalNotifications::SetLaunchIntent(int id) {
    NotificationIntent intent;
    intent.id = id;
    // Both lists are searched, so it makes no difference whether CatchUp has already moved the
    // reminder. An id found in neither still gives an intent, with only the id set.
    for (const char* list : {"displayed", "scheduled"})
        for (const auto& n : doc_[list])
            if (n.value("id", -1) == id) {
                intent.channel = n.value("channel", "");
                intent.notification = n.value("title", "");
            }
    intent_ = std::move(intent);
}

std::optional<NotificationIntent> LocalNotifications::GetLastNotificationIntent() {
    CatchUp();
    return intent_;
}

int LocalNotifications::SendNotification(const ScheduledNotification& n) {
    CatchUp();
    const int id = doc_["nextId"].get<int>();
    // The raised counter is saved together with the reminder, so ids go on across runs and are not
    // handed out again after a cancel.
    doc_["nextId"] = id + 1;
    const auto unix =
        std::chrono::duration_cast<std::chrono::seconds>(n.fireTime.time_since_epoch()).count();
    // The readable fireTime is for people; Deliver compares fireTimeUnix alone, so both must be
    // written from the same instant.
    doc_["scheduled"].push_back({{"id", id},
                                 {"channel", n.channelId},
                                 {"title", n.title},
                                 {"text", n.text},
                                 {"smallIcon", n.smallIcon},
                                 {"largeIcon", n.largeIcon},
                                 {"fireTime", FormatLocalTime(n.fireTime)},
                                 {"fireTimeUnix", unix}});
    Save();
    return id;
}

void LocalNotifications::DeliverDue() {
    CatchUp();
    Deliver(true);
}

void LocalNotifications::Deliver(bool present) {
    const auto now = now_();
    auto& scheduled = doc_["scheduled"];
    // Copies are presented after the loop, so a presenter that sends or cancels reminders does not
    // disturb the lists while they are being walked.
    std::vector<ScheduledNotification> due;
    // Checked every second of play: only a reminder that fell due is worth building a record of.
    const auto nowUnix =
        std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    for (auto it = scheduled.begin(); it != scheduled.end();) {
        // Whole seconds are compared: a reminder for 100.9 is stored as 100 and is due as soon as
        // the clock reaches 100.0.
        if ((*it)["fireTimeUnix"].get<std::int64_t>() <= nowUnix) {
            due.push_back(FromJson(*it));
            doc_["displayed"].push_back(*it);
            it = scheduled.erase(it);
        } else {
            ++it;
        }
    }
    // Without this the file would be rewritten at every check, even when nothing had changed.
    if (due.empty()) return;
    // Saved before presenting, so the file already shows the reminders as displayed when the
    // presenter is called.
    Save();
    for (const auto& n : due) {
        if (!present) continue;
        Engine::LogInfo("notifications: \"{}\" is due", n.title);
        if (presenter_) presenter_(n);
    }
}

}  // namespace Ostmere::Platform
