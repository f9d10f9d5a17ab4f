// Opening an address in the player's browser (the store page of the app is one). Only web
// addresses are ever opened: anything else could start a program on the player's machine.
#pragma once

#include <string>
#include <string_view>

namespace Ostmere::Platform {

// "http://" or "https://" followed by a host, with no spaces or control characters.
bool IsWebAddress(std::string_view address);
// "https://" and a web address without quotes or angle brackets, so it can stand inside the
// markup of a text link as it is.
bool IsSecureWebAddress(std::string_view address);

class IBrowser {
  public:
    virtual ~IBrowser() = default;
    // False when the address was refused or could not be handed to the browser.
    virtual bool OpenURL(const std::string& address) = 0;
};

}  // namespace Ostmere::Platform
