// The window build's browser: hands web addresses to the desktop through SDL_OpenURL.
#pragma once

#include "platform/browser.h"

namespace Ostmere::App {

class SdlBrowser : public Platform::IBrowser {
  public:
    bool OpenURL(const std::string& address) override;
};

}  // namespace Ostmere::App
