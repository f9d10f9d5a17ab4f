/*
 * Turns a message into one escaped line and sends it to standard error and, when one is open, to a
 * file. LogLine hands the text to the current runtime's sink, whose Write escapes and records it
 * before sending it out, even when quiet. Without a runtime the line is escaped too, but nothing
 * is recorded.
 */
#include "engine/core/log.h"

#include "engine/core/runtime.h"

namespace Engine {

LogSink::~LogSink() {
    if (file_) std::fclose(file_);
}

bool LogSink::OpenFile(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

static const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}

std::string EscapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, the bytes of UTF-8 text from 0x80 up would be negative and so pass
        // the test below 0x20. A line break, 10, becomes \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f)
            out += fmt::format("\\x{:02x}", byte);
        else
            out += c;
    }
    return out;
}

static void WriteLine(std::FILE* to, LogLevel level, std::string_view line) {
    std::fputs(Prefix(level), to);
    std::fwrite(line.data(), 1, line.size(), to);
    std::fputc('\n', to);
}

void LogSink::Write(LogLevel level, std::string_view line) {
    last_ = EscapeControlCharacters(line);
    ++count_;
    if (!quiet_) WriteLine(stderr, level, last_);
    if (file_) {
        WriteLine(file_, level, last_);
        std::fflush(file_);
    }
}

void LogLine(LogLevel level, std::string_view line) {
    if (Runtime* rt = Runtime::TryCurrent()) {
        rt->log().Write(level, line);
    } else {
        WriteLine(stderr, level, EscapeControlCharacters(line));
    }
}

}  // namespace Engine
