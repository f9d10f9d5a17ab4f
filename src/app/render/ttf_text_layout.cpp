/*
 * Measures interface text with the fonts that draw it and installs that measurer in a runtime.
 * Create opens each face twice, at kMeasurePx for line and box heights and at kMetricsPx for
 * advances, and readies one PairKerning per weight. The queries scale those fixed-size
 * measurements to the font size asked for.
 */
#include "app/render/ttf_text_layout.h"

#include <fmt/format.h>

#include "app/render/text_cache.h"
#include "engine/core/runtime.h"

namespace Ostmere::App {

std::unique_ptr<TtfTextLayout> TtfTextLayout::Create(std::string& error) {
    if (TTF_Init() != 0) {
        error = fmt::format("SDL_ttf did not start: {}", TTF_GetError());
        return nullptr;
    }
    // From here on each early return destroys t, whose destructor balances the TTF_Init above.
    std::unique_ptr<TtfTextLayout> t(new TtfTextLayout());  // private constructor; owned at once
    FontFiles files = FindFontFiles();
    if (!files.error.empty()) {
        error = files.error;
        return nullptr;
    }
    t->regular_.reset(TTF_OpenFont(files.regular.c_str(), kMeasurePx));
    t->bold_.reset(TTF_OpenFont(files.bold.c_str(), kMeasurePx));
    if (!t->regular_ || !t->bold_) {
        error = fmt::format("font {} or {} does not open: {}", files.regular, files.bold,
                            TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(t->regular_.get(), TTF_HINTING_NONE);
    TTF_SetFontHinting(t->bold_.get(), TTF_HINTING_NONE);
    for (int b = 0; b < 2; ++b) {
        const std::string& file = b ? files.bold : files.regular;
        t->metrics_[b].reset(TTF_OpenFont(file.c_str(), FontCache::kMetricsPx));
        if (!t->metrics_[b]) {
            error = fmt::format("font {} does not open: {}", file, TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(t->metrics_[b].get(), TTF_HINTING_NONE);
        // Must follow the hinting change, because Reset measures with the font as it is set now.
        t->kerns_[b].Reset(t->metrics_[b].get());
    }
    return t;
}

TtfTextLayout::~TtfTextLayout() {
    // Members are destroyed after this body, so the fonts are closed by hand before TTF_Quit shuts
    // the library down.
    regular_.reset();
    bold_.reset();
    metrics_[0].reset();
    metrics_[1].reset();
    TTF_Quit();
}

float TtfTextLayout::Advance(std::string_view utf8, float fontSize, bool bold) {
    const int b = bold ? 1 : 0;
    // An advance of 4096 at the metrics size becomes 48 at font size 24.
    return UnhintedAdvance(metrics_[b].get(), utf8, &kerns_[b]) * fontSize / FontCache::kMetricsPx;
}

float TtfTextLayout::LineHeight(float fontSize, bool bold) {
    return static_cast<float>(TTF_FontLineSkip(bold ? bold_.get() : regular_.get())) * fontSize /
           kMeasurePx;
}

float TtfTextLayout::FontHeight(float fontSize, bool bold) {
    return static_cast<float>(TTF_FontHeight(bold ? bold_.get() : regular_.get())) * fontSize /
           kMeasurePx;
}

bool InstallTextLayout(Engine::Runtime& rt, std::string* error) {
    std::string err;
    auto engine = TtfTextLayout::Create(err);
    if (!engine) {
        if (error) *error = err;
        return false;
    }
    rt.Get<Engine::TextLayoutService>().SetEngine(std::move(engine));
    return true;
}

}  // namespace Ostmere::App
