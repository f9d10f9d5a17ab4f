// Rasterised glyphs, one image per (code point, pixel size, weight, outline thickness), kept on
// atlas pages of their own. Texts are drawn as rows of these images, so a number that changes
// every frame costs lookups, not FreeType: once its digits have been seen, drawing it allocates
// nothing and rasterises nothing.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "app/render/atlas_page.h"

namespace Ostmere::App {

class FontCache;

// Where a glyph's picture lies, in texture pixels: dx from the pen position, dy from the top of
// the font's box (ascent above the baseline), w × h including a transparent rim of one pixel, so
// a scaled quad fades out at its edge instead of being cut.
struct GlyphImage {
    SDL_Texture* texture = nullptr;  // null: nothing to draw (a space)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int dx = 0, dy = 0, w = 0, h = 0;
};

struct Glyph {
    std::uint64_t key = 0;
    // Pen advance at this size in texture pixels, unhinted, so it scales exactly like the
    // layout's measurements; fractional on purpose.
    float advance = 0;
    GlyphImage image;
    int page = -1;  // -1 when there is no image
};

class GlyphCache {
  public:
    static constexpr int kMaxPx = 512;
    static constexpr int kMaxOutlinePx = 255;

    GlyphCache(SDL_Renderer* r, FontCache& fonts);
    // The glyph, rasterised on first use. px is clamped to 4..512 and outlinePx to 0..255 (0: the
    // fill; otherwise the outline drawn under it). Null only when no font is available. The
    // pointer is good until the next Get.
    const Glyph* Get(char32_t cp, int px, bool bold, int outlinePx);
    // Once per drawn frame: pages used since the last call are kept if space runs out.
    void EndFrame() { ++frame_; }

    int rasterisations() const { return rasterisations_; }
    std::size_t size() const { return glyphs_.size(); }
    std::size_t pages() const { return pages_.size(); }

    // Glyph pages hold thousands of glyphs each; beyond this many the one used longest ago is
    // emptied and reused instead of growing without bound.
    static constexpr std::size_t kMaxPages = 4;

  private:
    struct Page {
        AtlasPage atlas;
        std::uint64_t lastUsed = 0;
    };
    static std::uint64_t KeyOf(char32_t cp, int px, bool bold, int outlinePx);
    // placed: false when the image found no room on any page.
    Glyph Rasterise(char32_t cp, int px, bool bold, int outlinePx, bool& placed);
    // Copies an ARGB8888 image onto a page; false when no page can take it this frame.
    bool Place(SDL_Surface* argb, GlyphImage& image, int& page);
    bool Evict(int& page);
    void Insert(std::uint32_t index);
    void Rebuild();

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::vector<Glyph> glyphs_;
    // Open addressing, linear probing: index + 1 into glyphs_, 0 for an empty slot; a power of
    // two in size and at most half full.
    std::vector<std::uint32_t> slots_;
    std::vector<Page> pages_;
    Glyph unplaced_;  // handed out when no page has room this frame
    std::uint64_t frame_ = 1;
    int rasterisations_ = 0;
};

}  // namespace Ostmere::App
