// Shows a notification on the desktop through its standard notification service, by running the
// freedesktop "notify-send" tool where the machine has one. The tool is started directly with an
// argument vector (never through a shell); the title and text are cut to a sane length, stripped
// of control characters and have their markup escaped, so a hand-edited settings file cannot
// make the tool do anything but show two lines of text. Where there is no tool or no desktop,
// nothing happens, quietly.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/notifications.h"

namespace Ostmere::Platform {

class DesktopNotifier {
  public:
    DesktopNotifier() = default;
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // True when the tool was started.
    bool Show(const ScheduledNotification& notification);

    // The argument vector Show hands to the tool.
    static std::vector<std::string> Arguments(const ScheduledNotification& notification);
    // The text as the tool gets it.
    static std::string CleanText(std::string_view text);

  private:
    void Reap();
    std::vector<pid_t> children_;
};

}  // namespace Ostmere::Platform
