/*
 * Writes the game's tagged log lines to the engine's log, behind a switch kept in the current
 * Runtime.
 */
#include "core/utility/log_utils.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace {
struct LogUtilsState {
    bool isLog = true;
};
}  // namespace

bool LogUtils::IsLogEnabled() {
    auto* rt = Engine::Runtime::TryCurrent();
    // Without a runtime there is no switch to read, and logging counts as on.
    return !rt || rt->Get<LogUtilsState>().isLog;
}

void LogUtils::SetLogEnabled(bool on) {
    if (auto* rt = Engine::Runtime::TryCurrent()) rt->Get<LogUtilsState>().isLog = on;
}

void LogUtils::Log(std::string_view mess) {
    if (!IsLogEnabled()) return;
    std::string line;
    line.reserve(kTag.size() + mess.size());
    line.append(kTag).append(mess);
    Engine::LogLine(Engine::LogLevel::Info, line);
}
