/*
 * Starts notify-send as a child process for each notification and does not wait for it. Show first
 * collects the children that have ended, then cleans the texts, builds the argument vector and
 * spawns the tool. The process ids kept in children_ are what lets a later Reap release finished
 * children, which would otherwise stay as zombies.
 */
#include "platform/local/desktop_notifier.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace Ostmere::Platform {

namespace {

// Counted in output bytes, after escaping, and tested before a character is added: at 239 bytes a
// '&' still adds its five, giving 244.
constexpr std::size_t kMaxBytes = 240;
constexpr const char* kTool = "notify-send";

}  // namespace

DesktopNotifier::~DesktopNotifier() {
    // The tool ends within moments; one still running is left to finish on its own.
    Reap();
}

std::string DesktopNotifier::CleanText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A cut must not split a multi-byte character.
        if (out.size() >= kMaxBytes && (c & 0xC0) != 0x80) break;
        if (c < 0x20 || c == 0x7f) {
            out += ' ';
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::vector<std::string> DesktopNotifier::Arguments(const ScheduledNotification& n) {
    // "--" ends the options: a title starting with '-' is shown, not obeyed.
    return {kTool, "--app-name=Ostmere", "--", CleanText(n.title), CleanText(n.text)};
}

bool DesktopNotifier::Show(const ScheduledNotification& notification) {
    Reap();
    std::vector<std::string> args = Arguments(notification);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // argv points into the strings of args, so args must stay unchanged until the spawn; the null
    // pointer marks the end of the list.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, kTool, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    children_.push_back(pid);
    return true;
}

void DesktopNotifier::Reap() {
    // With WNOHANG, waitpid gives 0 while the child runs, so only those ids stay; an ended child
    // or an error drops the id.
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace Ostmere::Platform
