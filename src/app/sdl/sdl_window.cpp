/*
 * Opens the SDL window with the best renderer it can get and turns SDL events into the game's
 * single pointer, touch count, pause and quit signals. Create tries OpenGL, then OpenGL ES 2, then
 * software, and gives up only when no renderer works. Once a frame PumpEvents drains the event
 * queue through HandleEvent, which sends mouse and touch alike to PointerEvent. That method
 * converts window positions to reference-canvas positions and makes a quick click last long enough
 * for a frame to see it. Pause state is derived from focus and minimising together.
 */
#include "app/sdl/sdl_window.h"

#include <SDL2/SDL_ttf.h>

#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"

namespace Ostmere::App {

namespace {

constexpr const char* kDesktopId = OSTMERE_APP_ID;

bool IsWindowlessDriver(const char* name) {
    // SDL returns a null name when no video driver is running; it becomes an empty string, which
    // matches none of these.
    std::string_view n = name ? name : "";
    return n == "offscreen" || n == "dummy" || n == "evdev";
}

std::string NoDisplayMessage(const char* why) {
    return fmt::format(
        "no display to open a window on ({}). To play, run on a desktop session; to run without "
        "one use `ostmere --headless --script FILE`, or start the window under a virtual display: "
        "`xvfb-run -s '-screen 0 1080x1920x24' ostmere`",
        why);
}

// Asked of the renderer's own context, which is current once SDL_CreateRenderer has returned.
std::string GlDevice(const std::string& rendererName) {
    // A prefix test, so both "opengl" and "opengles2" pass while "software" gets an empty device
    // name.
    if (rendererName.rfind("opengl", 0) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string{};
}

SDL_Renderer* TryRenderer(SDL_Window* w, const char* driver, Uint32 flags) {
    // SDL_CreateRenderer takes no driver name; index -1 lets SDL choose, and the hint steers that
    // choice. Create clears the hint after the last attempt.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    return SDL_CreateRenderer(w, -1, flags);
}
}  // namespace

// Returns null with a reason in error on failure. Any early return destroys win, whose destructor
// releases whatever had been created by then.
std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string& error) {
    std::unique_ptr<SdlWindow> win(new SdlWindow());  // private constructor; owned at once
    win->options_ = options;
    // Remembers whether the user picked a video driver, because a windowless driver chosen on
    // purpose must not be reported as a missing display further down.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (options.headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // The window is portrait and the game may be left in the background; neither should
    // blank the screen saver or minimise on focus loss in full screen.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The desktop pairs a window with its menu entry by this name (X11's class, Wayland's app id),
    // so the dock shows the installed entry's name and icon; SDL reads it from the environment.
    setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
    // The last argument 0 keeps a value already present in the environment.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
    const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The override was needed only while SDL picked its driver; dropping it keeps a later windowed
    // start in the same process from being forced offscreen.
    if (options.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) {
        error = options.headless ? fmt::format("SDL video did not start: {}", SDL_GetError())
                                 : NoDisplayMessage(SDL_GetError());
        return nullptr;
    }
    // SDL can start successfully on a driver that shows nothing when no desktop is reachable.
    // Without this check the game would run with no visible window instead of explaining itself.
    if (!options.headless && !driverChosen && IsWindowlessDriver(SDL_GetCurrentVideoDriver())) {
        error = NoDisplayMessage("DISPLAY and WAYLAND_DISPLAY lead nowhere");
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = fmt::format("SDL_ttf did not start: {}", TTF_GetError());
        return nullptr;
    }
    // Set only after TTF_Init succeeded, so the destructor calls TTF_Quit just when there is
    // something to shut down.
    win->ttfStarted_ = true;

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    const int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (!options.forceSoftware)
        win->window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height,
                                        flags | SDL_WINDOW_OPENGL);
    if (win->window_) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync && !options.headless) rflags |= SDL_RENDERER_PRESENTVSYNC;
        win->renderer_ = TryRenderer(win->window_, "opengl", rflags);
        if (!win->renderer_) win->renderer_ = TryRenderer(win->window_, "opengles2", rflags);
        if (!win->renderer_) {
            Engine::LogWarning("render: no OpenGL renderer ({}); drawing in software",
                               SDL_GetError());
            // The window was made for OpenGL, so it is discarded and the software path below opens
            // a plain one. The null pointer is what sends control there.
            SDL_DestroyWindow(win->window_);
            win->window_ = nullptr;
        }
    }
    if (!win->window_) {
        win->window_ =
            SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
        if (!win->window_) {
            error = fmt::format("the window did not open: {}", SDL_GetError());
            return nullptr;
        }
        win->renderer_ = TryRenderer(win->window_, "software", SDL_RENDERER_SOFTWARE);
    }
    // Clears the driver choice left by TryRenderer so that it does not affect renderers created
    // later.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (!win->renderer_) {
        error = fmt::format("no renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(win->renderer_, &info);
    win->rendererName_ = info.name ? info.name : "?";
    win->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    win->device_ = GlDevice(win->rendererName_);
    SDL_SetRenderDrawBlendMode(win->renderer_, SDL_BLENDMODE_BLEND);
    // One sixth of the 1080 x 1920 reference canvas in each direction, so the smallest window
    // keeps the portrait shape.
    if (!options.headless) SDL_SetWindowMinimumSize(win->window_, 180, 320);
    Engine::LogInfo("render: {} x {} {} window, {} renderer{}{}", options.width, options.height,
                    SDL_GetCurrentVideoDriver(), win->rendererName_,
                    win->device_.empty() ? "" : " on ", win->device_);
    return win;
}

// Goes from dependent to owner: renderer, window, font library, then SDL's subsystems. The checks
// cover a Create that stopped part-way. Open fonts must be gone by now, which FrontEnd ensures by
// dropping its Renderer first.
SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfStarted_) TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlWindow::drawableWidth() const {
    // Starting from zero makes a failed query report 0, which FrontEnd::ReadPixels treats as
    // nothing to read.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// Takes both sizes because they differ on high-density screens: pointer events come in window
// units, drawing happens in pixels. It is worked out anew on each call, so a resize or full-screen
// switch needs no extra handling.
Engine::Viewport SdlWindow::CurrentViewport(const Engine::Runtime& rt) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    return Engine::Viewport::Fit(rt.canvas().size, ww, wh, dw, dh);
}

void SdlWindow::ToggleFullscreen() {
    if (options_.headless) return;
    // The current state is asked of the window rather than kept in a field, so it cannot drift
    // from what SDL has actually done.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Engine::LogWarning("window: full screen switch failed: {}", SDL_GetError());
}

void SdlWindow::PumpEvents(Engine::Runtime& rt) {
    pressedThisPump_ = false;
    // Delivers the release held back by the previous pump, now that a frame has had the chance to
    // see the press. The position goes in first so that the release lands where the pointer was
    // let go, and new events are read only afterwards.
    if (deferredRelease_) {
        Engine::Vec2 p = *deferredRelease_;
        deferredRelease_.reset();
        auto& input = rt.Get<Engine::Input>();
        input.SetPointerPosition(p);
        input.SetPointerDown(false);
        pointerDown_ = false;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e, rt);
}

// An empty down means a move only; true is a press and false a release. The position is set before
// the button state, so a press is registered at its own spot and not at the previous one.
void SdlWindow::PointerEvent(Engine::Runtime& rt, Engine::Vec2 windowPoint,
                             std::optional<bool> down) {
    auto& input = rt.Get<Engine::Input>();
    Engine::Vec2 ref = CurrentViewport(rt).WindowToReference(windowPoint);
    if (deferredRelease_) return;  // the pointer is parked until the release is seen
    input.SetPointerPosition(ref);
    if (!down) return;
    if (*down) {
        pointerDown_ = true;
        pressedThisPump_ = true;
        input.SetPointerDown(true);
    } else if (pointerDown_) {
        // Press and release in one pump would cancel out before the game looked. For example, a
        // tap read entirely in pump 1 leaves the pointer down for the next frame, and pump 2
        // begins by releasing it at the stored position. A release with no recorded press never
        // gets here.
        if (pressedThisPump_) {
            deferredRelease_ = ref;
            return;
        }
        pointerDown_ = false;
        input.SetPointerDown(false);
    }
}

void SdlWindow::SetPaused(Engine::Runtime& rt) {
    // Either condition is enough to pause, and both must clear to resume. Losing focus and then
    // minimising raises one pause; restoring alone changes nothing until focus returns as well.
    const bool paused = minimised_ || !focused_;
    if (paused == pausedSent_) return;
    pausedSent_ = paused;
    rt.RaiseApplicationPause(paused);
}

void SdlWindow::HandleEvent(const SDL_Event& e, Engine::Runtime& rt) {
    switch (e.type) {
        case SDL_QUIT:
            // The quit signal is raised for the first request only; further quit events find the
            // flag set. The flag itself does not end anything here, it is what the owner's loop
            // reads through closeRequested.
            if (!closeRequested_) {
                closeRequested_ = true;
                rt.RaiseApplicationQuit();
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    SetPaused(rt);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    SetPaused(rt);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    SetPaused(rt);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimised_ = false;
                    SetPaused(rt);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            // Holding F11 produces repeats, which would flip the window in and out of full screen.
            if (e.key.repeat) break;
            SDL_Keycode k = e.key.keysym.sym;
            bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))
                ToggleFullscreen();
            break;
        }
        // Touches also arrive as synthetic mouse events; the touch path handles them.
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || primaryFinger_) break;
            PointerEvent(rt, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, {});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                primaryFinger_)
                break;
            PointerEvent(rt, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                         e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, while PointerEvent expects
            // window units: 0.5 across a 540-wide window is 270.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            Engine::Vec2 p{e.tfinger.x * static_cast<float>(ww),
                           e.tfinger.y * static_cast<float>(wh)};
            const SDL_FingerID id = e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN) {
                fingers_.insert(id);
                // The first finger down becomes the pointer, and mouse events are ignored while it
                // is held. Further fingers only raise the touch count; if the first lifts, those
                // still down do not take over, and the next new touch does.
                if (!primaryFinger_) {
                    primaryFinger_ = id;
                    PointerEvent(rt, p, true);
                }
            } else if (e.type == SDL_FINGERUP) {
                fingers_.erase(id);
                if (primaryFinger_ == id) {
                    PointerEvent(rt, p, false);
                    primaryFinger_.reset();
                }
            } else if (primaryFinger_ == id) {
                PointerEvent(rt, p, {});
            }
            // Updated after the set has changed, so a second finger landing reports 2 and lifting
            // it reports 1.
            rt.Get<Engine::Input>().SetTouchCount(static_cast<int>(fingers_.size()));
            break;
        }
        default:
            break;
    }
}

}  // namespace Ostmere::App
