#include "app/sdl/sdl_browser.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace Ostmere::App {

bool SdlBrowser::OpenURL(const std::string& address) {
    // SDL would hand any scheme to the desktop, files and programs included.
    if (!Platform::IsWebAddress(address)) {
        Engine::LogWarning("browser: refused to open '{}': not a web address", address);
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        Engine::LogWarning("browser: {} could not be opened: {}", address, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace Ostmere::App
