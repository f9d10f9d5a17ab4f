// Fonts and text drawn a glyph at a time. DejaVu Sans (regular and bold) is found through
// fontconfig, else at its Debian path. Glyphs are rasterised once per (code point, pixel size,
// weight, outline) in white and tinted when drawn, so colour changes and fades cost nothing, and a
// text that changes every frame (damage numbers, "health/max", timers) reuses the glyphs it has
// already shown instead of rasterising a new string.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "app/render/glyph_cache.h"
#include "app/render/sdl_handles.h"

namespace Ostmere::App {

struct FontFiles {
    std::string regular, bold;
    std::string error;  // names the paths looked at when a font is missing
};
FontFiles FindFontFiles();

class FontCache {
  public:
    FontCache();  // needs TTF_Init
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The font at an em size of px pixels (clamped to 4..512), optionally outlined.
    TTF_Font* Font(int px, bool bold, int outlinePx = 0);
    // The font unhinted at kMetricsPx, for advances that scale linearly to any size (hinting
    // rounds each advance to whole pixels, which adds up along a line).
    TTF_Font* Metrics(bool bold);
    static int ClampPx(float px);
    // DejaVu's em is 2048 units, so advances measured at this size are exact.
    static constexpr int kMetricsPx = 2048;

  private:
    FontFiles files_;
    std::string error_;
    std::map<std::tuple<int, bool, int>, FontPtr> fonts_;
    std::array<FontPtr, 2> metrics_;
};

// Decodes the code point at byte i and moves i past it. A broken sequence (stray continuation
// byte, truncated, overlong, a surrogate, beyond U+10FFFF) gives U+FFFD for its first byte only, so
// the rest of the text still shows.
char32_t NextCodePoint(std::string_view utf8, std::size_t& i);

// How texts are measured and placed, shared by the layout and the drawing so the two agree: the
// sum of the code points' unhinted advances in a font opened at FontCache::kMetricsPx, in its
// pixels, plus the font's kerning when `kern`. Allocates nothing.
float UnhintedAdvance(TTF_Font* metrics, std::string_view utf8, bool kern);
// Whether SDL_ttf's own measuring applies the font's kerning (it depends on how SDL_ttf was
// built); texts kern exactly when it does, so they look as they always have.
bool MeasuresWithKerning(TTF_Font* metrics);

// Draws texts as rows of glyph images placed by the fonts' unhinted advances, as TtfTextLayout
// measures them, so drawn runs end where the layout says.
// Glyph images share atlas pages, so a screen full of labels is one draw call, not one per label.
class TextCache {
  public:
    TextCache(SDL_Renderer* r, FontCache& fonts) : fonts_(fonts), glyphs_(r, fonts) {}

    // Height of the box glyphs stand in (ascent to descent) at px, in texture pixels; 0 without a
    // font.
    int FontHeight(int px, bool bold);
    // How far drawing the run at px moves the pen, in texture pixels.
    float Advance(std::string_view utf8, int px, bool bold) {
        return ForEachGlyph(utf8, px, bold, 0, 0, [](const GlyphImage&, float) {});
    }
    // Calls draw(image, x) for every glyph of the run that has a picture, x being its pen position
    // in whole texture pixels (the image goes at x + image.dx, image.dy below the top of the
    // font's box). The pen starts at `pen` and where it ends is returned. outlinePx > 0 gives the
    // outline images, drawn under the fill at the same pen positions. Allocates and rasterises
    // nothing for glyphs seen before.
    template <class Draw>
    float ForEachGlyph(std::string_view utf8, int px, bool bold, int outlinePx, float pen,
                       Draw&& draw);
    // Once per drawn frame, after the frame's geometry went out.
    void EndFrame() { glyphs_.EndFrame(); }

    // Glyph images rasterised so far (the benchmark and tests check caching).
    int rasterisations() const { return glyphs_.rasterisations(); }
    std::size_t size() const { return glyphs_.size(); }
    std::size_t pages() const { return glyphs_.pages(); }

  private:
    bool Kerns(bool bold);  // MeasuresWithKerning, asked once per weight
    float Kerning(bool bold, char32_t left, char32_t right, int px);

    FontCache& fonts_;
    GlyphCache glyphs_;
    std::array<std::array<int, GlyphCache::kMaxPx + 1>, 2> heights_{};
    std::array<int, 2> kerns_{-1, -1};  // -1: not yet known
};

template <class Draw>
float TextCache::ForEachGlyph(std::string_view utf8, int px, bool bold, int outlinePx, float pen,
                              Draw&& draw) {
    const bool kern = Kerns(bold);
    char32_t prev = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (kern && prev != 0) pen += Kerning(bold, prev, cp, px);
        prev = cp;
        const Glyph* fill = glyphs_.Get(cp, px, bold, 0);
        if (!fill) return pen;
        const float advance = fill->advance;
        const Glyph* g = outlinePx > 0 ? glyphs_.Get(cp, px, bold, outlinePx) : fill;
        if (g && g->image.texture) draw(g->image, std::round(pen));
        pen += advance;
    }
    return pen;
}

}  // namespace Ostmere::App
