// The engine's log: every line goes to standard error and, once a data folder is known, to
// "log.txt" there. The sink lives in the runtime context; with no runtime (tools, unit tests of
// pure code) lines still reach standard error.
#pragma once

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class LogSink {
public:
    LogSink() = default;
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

    // Also appends to this file from now on; the file is opened in append mode.
    bool OpenFile(const std::string& path);
    void Write(LogLevel level, std::string_view line);
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    // The last line written (escaped), for tests that check what the game told the player or
    // developer.
    const std::string& LastLine() const { return last_; }
    std::size_t LineCount() const { return count_; }

private:
    std::FILE* file_ = nullptr;
    bool quiet_ = false;
    std::string last_;
    std::size_t count_ = 0;
};

// Writes through the current runtime's sink, or straight to standard error without one. Control
// characters (names from a hostile file may hold a NUL or a line break) are written as \xNN, so
// every entry stays one whole line.
void LogLine(LogLevel level, std::string_view line);

// The text with every control character but the tab written as \xNN.
std::string EscapeControlCharacters(std::string_view text);

template <class... Args>
void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
    LogLine(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    LogLine(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
    LogLine(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace Engine
