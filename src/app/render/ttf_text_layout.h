// Interface text metrics from the same TrueType fonts that draw the text, so line breaks,
// alignment and link hit tests match what the player sees. Advances are summed glyph by glyph
// exactly as the renderer places glyphs (UnhintedAdvance), which also keeps measuring a changed
// text free of allocations. Needs no window: it works in a headless run too.
#pragma once

#include <memory>
#include <string>

#include "app/render/sdl_handles.h"
#include "app/render/text_cache.h"
#include "engine/ui/text_layout.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::App {

class TtfTextLayout final : public Engine::TextLayoutEngine {
  public:
    // Null with a message naming the font paths when the fonts cannot be opened.
    static std::unique_ptr<TtfTextLayout> Create(std::string& error);
    ~TtfTextLayout() override;
    TtfTextLayout(const TtfTextLayout&) = delete;
    TtfTextLayout& operator=(const TtfTextLayout&) = delete;

    float Advance(std::string_view utf8, float fontSize, bool bold) override;
    float LineHeight(float fontSize, bool bold) override;
    // Height of the glyph box SDL_ttf renders (ascent to descent), for placing drawn runs.
    float FontHeight(float fontSize, bool bold);

  private:
    TtfTextLayout() = default;
    // Line metrics at this size, as the drawing fonts round them.
    static constexpr int kMeasurePx = 64;
    FontPtr regular_, bold_;
    FontPtr metrics_[2];  // unhinted at FontCache::kMetricsPx, for advances
    PairKerning kerns_[2];
};

// Puts a TtfTextLayout into the runtime's TextLayoutService; false (with the reason) when the
// fonts are missing, in which case the fixed-advance fallback stays.
bool InstallTextLayout(Engine::Runtime& rt, std::string* error = nullptr);

}  // namespace Ostmere::App
