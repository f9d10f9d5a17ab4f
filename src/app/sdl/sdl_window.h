// The game's window (or, headless, an invisible one under SDL's offscreen driver) with its
// accelerated renderer: OpenGL first (Mesa's llvmpipe where there is no GPU), then OpenGL ES, and
// SDL's software renderer only when neither exists. It turns SDL's events into what the runtime
// understands: one pointer in reference pixels, pause on losing focus or being minimised, quit on
// close, and the full-screen keys (F11, Alt+Enter).
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/core/math.h"
#include "engine/render/viewport.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::App {

struct WindowOptions {
    std::string title = "Ostmere";
    int width = 540;
    int height = 960;
    bool headless = false;       // offscreen driver, hidden, no vsync
    bool forceSoftware = false;  // SDL's software renderer even when OpenGL exists
    bool vsync = true;           // windowed only
};

class SdlWindow {
  public:
    // Null with a message in `error` when there is no display, no renderer, or SDL fails.
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const std::string& rendererName() const { return rendererName_; }
    // The OpenGL device behind an OpenGL renderer ("llvmpipe (...)" is a software rasteriser);
    // empty for the others.
    const std::string& device() const { return device_; }
    bool accelerated() const { return accelerated_; }
    bool headless() const { return options_.headless; }

    // The canvas placement for the window's current size (and drawable size on high-DPI screens).
    Engine::Viewport CurrentViewport(const Engine::Runtime& rt) const;
    int drawableWidth() const;
    int drawableHeight() const;

    // Handles every pending SDL event, feeding the runtime's pointer and application events.
    void PumpEvents(Engine::Runtime& rt);
    bool closeRequested() const { return closeRequested_; }
    void ToggleFullscreen();

  private:
    SdlWindow() = default;
    void HandleEvent(const SDL_Event& e, Engine::Runtime& rt);
    void SetPaused(Engine::Runtime& rt);
    void PointerEvent(Engine::Runtime& rt, Engine::Vec2 windowPoint, std::optional<bool> down);

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
    std::string device_;
    bool accelerated_ = false;
    bool ttfStarted_ = false;
    bool closeRequested_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool pausedSent_ = false;
    // A press and its release inside one pump would cancel out before the game's frame sees
    // them; the release then waits for the next pump.
    bool pressedThisPump_ = false;
    std::optional<Engine::Vec2> deferredRelease_;
    bool pointerDown_ = false;
    std::optional<SDL_FingerID> primaryFinger_;
    std::unordered_set<SDL_FingerID> fingers_;
};

}  // namespace Ostmere::App
