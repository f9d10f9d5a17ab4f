/*
 * Decides from the text alone whether an address may be opened or put in link markup; nothing is
 * looked up.
 */
#include "platform/browser.h"

namespace Ostmere::Platform {

bool IsWebAddress(std::string_view address) {
    std::string_view rest;
    if (address.starts_with("https://"))
        rest = address.substr(8);
    else if (address.starts_with("http://"))
        rest = address.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    for (unsigned char c : rest)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool IsSecureWebAddress(std::string_view address) {
    return address.starts_with("https://") && IsWebAddress(address) &&
           address.find_first_of("\"<>") == std::string_view::npos;
}

}  // namespace Ostmere::Platform
