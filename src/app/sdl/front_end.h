// The SDL back end in one object: a window (or a headless offscreen one) and the renderer that
// draws a runtime into it. The window loop and the scripted `screenshot` command both go through
// here, so a screenshot shows exactly what the window shows.
//
//   auto fe = FrontEnd::CreateWindowed({}, error);      // or CreateHeadless(540, 960, error)
//   while (!fe->closeRequested()) { fe->PumpEvents(rt); rt.Step(dt); fe->Draw(rt); fe->Present(); }
//   fe->Screenshot(rt, "shot.png");                      // draws the current frame, writes a PNG
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/sdl/sdl_window.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::App {

class Renderer;

class FrontEnd {
  public:
    // assetsRoot empty: the runtime's own assets folder, found on the first Draw.
    static std::unique_ptr<FrontEnd> CreateWindowed(const WindowOptions& options,
                                                    std::string& error,
                                                    std::filesystem::path assetsRoot = {});
    static std::unique_ptr<FrontEnd> CreateHeadless(int width, int height, std::string& error,
                                                    std::filesystem::path assetsRoot = {},
                                                    bool forceSoftware = false);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    void PumpEvents(Engine::Runtime& rt) { window_->PumpEvents(rt); }
    bool closeRequested() const { return window_->closeRequested(); }
    // Draws the runtime's current frame into the back buffer (not yet shown).
    void Draw(Engine::Runtime& rt);
    void Present();
    // Writes what was last drawn (before Present) as a PNG of the drawable size; returns an
    // error text, or empty on success.
    std::string SavePng(const std::filesystem::path& file);
    // Draw + SavePng.
    std::string Screenshot(Engine::Runtime& rt, const std::filesystem::path& file);
    // The drawn pixels as RGBA, row by row; false when the renderer cannot read them back.
    bool ReadPixels(std::vector<std::uint32_t>& rgba, int& width, int& height);

    SdlWindow& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }
    const std::string& rendererName() const { return window_->rendererName(); }
    const std::string& device() const { return window_->device(); }
    bool accelerated() const { return window_->accelerated(); }

  private:
    FrontEnd() = default;
    static std::unique_ptr<FrontEnd> Make(const WindowOptions& o, std::string& error,
                                          std::filesystem::path assetsRoot);

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    bool assetsFixed_ = false;
};

}  // namespace Ostmere::App
