// Fonts and text drawn a glyph at a time. Body texts are DejaVu Sans; bold texts (every label:
// titles, buttons, numbers) take the rounded display face Quicksand Bold (Debian's
// fonts-quicksand), or DejaVu Sans Bold where it is not installed. Each is found through
// fontconfig, else at its Debian path. Glyphs are rasterised once per (code point, pixel size,
// weight, outline) in white and tinted when drawn, so colour changes and fades cost nothing, and a
// text that changes every frame (damage numbers, "health/max", timers) reuses the glyphs it has
// already shown instead of rasterising a new string.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/render/glyph_cache.h"
#include "app/render/sdl_handles.h"

namespace Ostmere::App {

struct FontFiles {
    std::string regular, bold;
    bool boldIsDisplay = false;  // bold is the display face, not DejaVu Sans Bold
    std::string error;           // names the paths looked at when a font is missing
};
// Where the display face is looked for: a fontconfig pattern and the file name its answer must
// contain, then a fixed path. Tests point it elsewhere to see the fallback.
struct DisplayFontSearch {
    std::string pattern = "Quicksand:style=Bold";
    std::string fileName = "Quicksand-Bold";
    std::string path = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
};
FontFiles FindFontFiles(const DisplayFontSearch& display = {});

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
    // DejaVu's em is 2048 units, so its advances measured at this size are exact (other faces'
    // are within a thousandth of a pixel at any size drawn).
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

// The kerning of pairs of code points in a font opened at FontCache::kMetricsPx, in its pixels,
// exactly when SDL_ttf's own measuring kerns (it depends on how SDL_ttf was built). Pairs come
// from the face's kerning table; a face kerned only through its positioning tables (Quicksand)
// has none, so there every pair of printable ASCII letters is measured once, as SDL_ttf shapes
// it, when the font is set (other pairs go unkerned); drawing then never shapes or allocates.
class PairKerning {
  public:
    void Reset(TTF_Font* metrics);
    bool kerns() const { return mode_ != Mode::None; }
    int Get(char32_t left, char32_t right);

  private:
    enum class Mode { None, Table, Shaped };
    int Width(const char32_t* cps, int n);
    TTF_Font* metrics_ = nullptr;
    Mode mode_ = Mode::None;
    static constexpr char32_t kFirst = 0x20, kLast = 0x7E;
    static constexpr std::size_t kSpan = kLast - kFirst + 1;
    std::vector<int> shaped_;  // kSpan x kSpan, left major
};

// How texts are measured and placed, shared by the layout and the drawing so the two agree: the
// sum of the code points' unhinted advances in a font opened at FontCache::kMetricsPx, in its
// pixels, plus the pairs' kerning when `kern` is given. Allocates nothing for pairs seen before.
float UnhintedAdvance(TTF_Font* metrics, std::string_view utf8, PairKerning* kern);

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
    bool Kerns(bool bold);  // sets up the weight's PairKerning on first use
    float Kerning(bool bold, char32_t left, char32_t right, int px);

    FontCache& fonts_;
    GlyphCache glyphs_;
    std::array<std::array<int, GlyphCache::kMaxPx + 1>, 2> heights_{};
    std::array<int, 2> kerns_{-1, -1};  // -1: not yet known
    std::array<PairKerning, 2> pairs_;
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
