/*
 * Joins an SDL window and the renderer that draws the game into one object, and reads finished
 * frames back as pixels or PNG files. Both factories end in Make, which opens the window first
 * because the renderer is built on the window's SDL renderer. A frame then goes from Draw into the
 * back buffer, and from there to the screen through Present or into memory through ReadPixels.
 * Reading back has to come before Present, since SDL leaves the back buffer undefined afterwards.
 */
#include "app/sdl/front_end.h"

#include <SDL2/SDL_image.h>

#include <fmt/format.h>

#include "app/render/renderer.h"
#include "app/render/sdl_handles.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Ostmere::App {

namespace {

// The title bar and the task switcher of a desktop without the installed menu entry (a build
// tree) show this; with the entry the desktop takes its icon instead.
void SetWindowIcon(SDL_Window* window, const std::filesystem::path& assetsRoot) {
    // A missing or unreadable icon only logs a warning; the window stays usable without it.
    const std::string file = (assetsRoot / "icon" / "ostmere.svg").string();
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    SurfacePtr icon(in ? IMG_LoadSizedSVG_RW(in, 64, 64) : nullptr);
    // The sized SVG loader does not take over the stream, so it is closed here whether or not the
    // image loaded.
    if (in) SDL_RWclose(in);
    if (icon)
        SDL_SetWindowIcon(window, icon.get());
    else
        Engine::LogWarning("window: no icon from {}: {}", file, SDL_GetError());
}

}  // namespace

// Returns null with the reason in error when the window or the fonts fail; the half-built object
// is then torn down by its own destructor.
std::unique_ptr<FrontEnd> FrontEnd::Make(const WindowOptions& o, std::string& error,
                                         std::filesystem::path assetsRoot) {
    std::unique_ptr<FrontEnd> fe(new FrontEnd());  // private constructor; owned at once
    fe->window_ = SdlWindow::Create(o, error);
    if (!fe->window_) return nullptr;
    if (!o.headless && !assetsRoot.empty()) SetWindowIcon(fe->window_->window(), assetsRoot);
    // Has to be read before the next statement moves assetsRoot away. It tells Draw whether the
    // caller chose the folder or the runtime's own root applies.
    fe->assetsFixed_ = !assetsRoot.empty();
    fe->renderer_ = std::make_unique<Renderer>(fe->window_->renderer(), std::move(assetsRoot));
    if (!fe->renderer_->fonts().ok()) {
        error = fe->renderer_->fonts().error();
        return nullptr;
    }
    return fe;
}

std::unique_ptr<FrontEnd> FrontEnd::CreateWindowed(const WindowOptions& options, std::string& error,
                                                   std::filesystem::path assetsRoot) {
    WindowOptions o = options;
    o.headless = false;
    return Make(o, error, std::move(assetsRoot));
}

std::unique_ptr<FrontEnd> FrontEnd::CreateHeadless(int width, int height, std::string& error,
                                                   std::filesystem::path assetsRoot,
                                                   bool forceSoftware) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.headless = true;
    // Nothing is shown, so there is no display refresh to wait for.
    o.vsync = false;
    o.forceSoftware = forceSoftware;
    return Make(o, error, std::move(assetsRoot));
}

// Defined here because deleting the Renderer needs its complete type, which the header only
// forward-declares.
FrontEnd::~FrontEnd() {
    renderer_.reset();  // its textures belong to the window's renderer
    window_.reset();
}

void FrontEnd::Draw(Engine::Runtime& rt) {
    // Without a fixed folder the art root follows the runtime passed in, on each draw: a
    // resourceRoot of "data" gives "data/assets", and an empty one falls back to the source tree.
    if (!assetsFixed_) {
        std::filesystem::path root = rt.options().resourceRoot;
        if (root.empty()) root = OSTMERE_SOURCE_ROOT;
        renderer_->art().UseRoot(root / "assets");
    }
    renderer_->Draw(rt, window_->CurrentViewport(rt));
}

void FrontEnd::Present() {
    SDL_RenderPresent(window_->renderer());
}

bool FrontEnd::ReadPixels(std::vector<std::uint32_t>& rgba, int& width, int& height) {
    width = window_->drawableWidth();
    height = window_->drawableHeight();
    if (width <= 0 || height <= 0) return false;
    // One 32-bit value per pixel, with no row padding: 540 x 960 gives 518400 values and a pitch
    // of 2160 bytes. Widening before the multiplication keeps the product out of int range limits.
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return SDL_RenderReadPixels(window_->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                width * 4) == 0;
}

std::string FrontEnd::SavePng(const std::filesystem::path& file) {
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h))
        return fmt::format("cannot read the frame back: {}", SDL_GetError());
    // The surface borrows the pixel buffer instead of copying it. So the vector must outlive it,
    // and the alpha fix made below still reaches the PNG.
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return fmt::format("cannot wrap the frame: {}", SDL_GetError());
    // The frame is opaque; a stray alpha from blending must not make the PNG see-through.
    for (auto& px : pixels)
        px |= 0xff000000u;
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, the save below fails and
    // reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0)
        return fmt::format("cannot write {}: {}", file.string(), IMG_GetError());
    return {};
}

std::string FrontEnd::Screenshot(Engine::Runtime& rt, const std::filesystem::path& file) {
    Draw(rt);
    std::string err = SavePng(file);
    // Comes after SavePng because presenting gives up the back buffer; the window is refreshed
    // even when the save failed.
    if (!window_->headless()) Present();
    return err;
}

}  // namespace Ostmere::App
