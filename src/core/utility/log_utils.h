// The game's logger: every line starts with "Merge: ", so the game's own lines stand out from the
// engine's. Logging is on from the start; it can be switched off per runtime.
#pragma once

#include <fmt/format.h>

#include <concepts>
#include <string_view>
#include <type_traits>

class LogUtils {
  public:
    static constexpr std::string_view kTag = "Merge: ";

    static bool IsLogEnabled();
    static void SetLogEnabled(bool on);

    static void Log(std::string_view mess);
    // An absent message logs the tag alone.
    static void Log(std::nullptr_t) { Log(std::string_view{}); }
    static void Log(const char* mess) { Log(mess ? std::string_view{mess} : std::string_view{}); }
    // Anything fmt can print (numbers, names, ...).
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view> &&
             fmt::is_formattable<T>::value) static void Log(const T& mess) {
        if (IsLogEnabled()) Log(std::string_view{fmt::format("{}", mess)});
    }
};
