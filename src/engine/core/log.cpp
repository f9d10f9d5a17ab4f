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

void LogSink::Write(LogLevel level, std::string_view line) {
    last_.assign(line);
    ++count_;
    if (!quiet_) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    }
    if (file_) {
        std::fprintf(file_, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
        std::fflush(file_);
    }
}

void LogLine(LogLevel level, std::string_view line) {
    if (Runtime* rt = Runtime::TryCurrent()) {
        rt->log().Write(level, line);
    } else {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    }
}

}  // namespace Engine
