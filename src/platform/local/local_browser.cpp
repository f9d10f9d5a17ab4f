/*
 * Checks that an address is a web address, then records it in memory and in a file instead of
 * opening it.
 */
#include "platform/local/local_browser.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace Ostmere::Platform {

bool LocalBrowser::OpenURL(const std::string& address) {
    if (!IsWebAddress(address)) {
        Engine::LogWarning("browser: refused to open '{}': not a web address", address);
        return false;
    }
    opened_.push_back(address);
    Engine::LogInfo("browser: would open {}", address);
    if (file_.empty()) return true;
    std::ofstream out(file_, std::ios::app);
    if (!out) {
        Engine::LogWarning("browser: cannot append to {}", file_.string());
        // Still a success: the address was accepted and is in opened_, and the file is just a
        // copy.
        return true;
    }
    out << nlohmann::json{{"url", address}}.dump() << '\n';
    return true;
}

}  // namespace Ostmere::Platform
