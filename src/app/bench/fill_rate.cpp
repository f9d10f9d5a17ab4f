#include "app/bench/fill_rate.h"

#include <algorithm>
#include <vector>

#include "app/bench/frame_timer.h"
#include "app/render/renderer.h"
#include "app/sdl/front_end.h"

namespace Ostmere::Bench {

namespace {

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

FillRate MeasureFillRate(App::FrontEnd& fe, FrameTimer& timer, const char* key, int layers,
                         int frames) {
    FillRate out;
    App::Renderer& renderer = fe.renderer();
    App::GeometryBatch& batch = renderer.batch();
    SDL_Renderer* sdl = renderer.sdl();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    // The size a monster's body is drawn at in the battle, so the quads' edges cost what a
    // sprite's do.
    const App::ArtTexture tex = renderer.art().Get(key, 77);
    if (!tex.texture || tex.placeholder || w <= 0 || h <= 0) return out;
    const SDL_Rect whole{0, 0, w, h};
    auto draw = [&] {
        batch.SetClip(&whole);
        for (int layer = 0; layer < layers; ++layer)
            for (int y = 0; y < h; y += tex.height)
                for (int x = 0; x < w; x += tex.width)
                    batch.Rect(tex.texture,
                               {static_cast<float>(x), static_cast<float>(y),
                                static_cast<float>(tex.width), static_cast<float>(tex.height)},
                               tex.u0, tex.v0, tex.u1, tex.v1, {255, 255, 255, 255});
        batch.SetClip(nullptr);
    };
    // An atlas page blends; copying it is the same pixels without the read of the screen.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex.texture, &mode);
    auto costOfAScreen = [&](bool blend) {
        batch.SetBlending(tex.texture, blend);
        std::vector<double> drawn, bare;
        for (int i = 0; i < frames + 5; ++i) {
            const double ms = timer.DrawnFrameMs(draw);
            const double b = timer.BareFrameMs();
            if (i < 5) continue;  // the first frames compile the state's shaders
            drawn.push_back(ms);
            bare.push_back(b);
        }
        return std::max(0.0, Median(drawn) - Median(bare));
    };
    const double blendedMs = costOfAScreen(true);
    const double copiedMs = costOfAScreen(false);
    // The screens actually covered: the last row and column of quads reach past the canvas.
    batch.ResetStats();
    batch.CountCoverage(true);
    timer.DrawnFrameMs(draw);
    batch.CountCoverage(false);
    SDL_SetTextureBlendMode(tex.texture, mode);
    out.screens = static_cast<double>(batch.covered().total()) / (static_cast<double>(w) * h);
    if (out.screens <= 0) return out;
    out.blendedScreenMs = blendedMs / out.screens;
    out.copiedScreenMs = copiedMs / out.screens;
    out.measured = true;
    return out;
}

}  // namespace Ostmere::Bench
