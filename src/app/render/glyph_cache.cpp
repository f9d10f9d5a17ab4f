#include "app/render/glyph_cache.h"

#include <algorithm>

#include "app/render/sdl_handles.h"
#include "app/render/text_cache.h"

namespace Ostmere::App {

namespace {
constexpr std::size_t kInitialGlyphs = 1024;

std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

std::uint32_t AlphaAt(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] >> 24;
}
}  // namespace

GlyphCache::GlyphCache(SDL_Renderer* r, FontCache& fonts) : renderer_(r), fonts_(fonts) {
    glyphs_.reserve(kInitialGlyphs);
    slots_.assign(kInitialGlyphs * 4, 0);
    pages_.reserve(kMaxPages);
}

std::uint64_t GlyphCache::KeyOf(char32_t cp, int px, bool bold, int outlinePx) {
    return static_cast<std::uint64_t>(cp & 0x1fffff) | static_cast<std::uint64_t>(px) << 21 |
           static_cast<std::uint64_t>(bold) << 31 | static_cast<std::uint64_t>(outlinePx) << 32;
}

const Glyph* GlyphCache::Get(char32_t cp, int px, bool bold, int outlinePx) {
    px = std::clamp(px, 4, kMaxPx);
    outlinePx = std::clamp(outlinePx, 0, kMaxOutlinePx);
    const std::uint64_t key = KeyOf(cp, px, bold, outlinePx);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        const std::uint32_t s = slots_[i];
        if (s == 0) break;
        Glyph& g = glyphs_[s - 1];
        if (g.key != key) continue;
        if (g.page >= 0) pages_[static_cast<std::size_t>(g.page)].lastUsed = frame_;
        return &g;
    }
    if (!fonts_.Font(px, bold, outlinePx)) return nullptr;
    bool placed = true;
    Glyph g = Rasterise(cp, px, bold, outlinePx, placed);
    g.key = key;
    if (!placed) {
        // Kept out of the table, so it is tried again next frame; drawn without its picture.
        unplaced_ = g;
        return &unplaced_;
    }
    glyphs_.push_back(g);
    if (glyphs_.size() * 2 > slots_.size()) {
        slots_.assign(slots_.size() * 2, 0);
        Rebuild();
    } else {
        Insert(static_cast<std::uint32_t>(glyphs_.size() - 1));
    }
    return &glyphs_.back();
}

Glyph GlyphCache::Rasterise(char32_t cp, int px, bool bold, int outlinePx, bool& placed) {
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_Font* metrics = fonts_.Metrics(bold);
        metrics && TTF_GlyphMetrics32(metrics, cp, &minx, &maxx, &miny, &maxy, &adv) == 0)
        g.advance = static_cast<float>(adv) * static_cast<float>(px) / FontCache::kMetricsPx;
    TTF_Font* fill = fonts_.Font(px, bold);
    if (!fill || TTF_GlyphMetrics32(fill, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) minx = 0;
    TTF_Font* font = outlinePx > 0 ? fonts_.Font(px, bold, outlinePx) : fill;
    if (!font || cp == 0) return g;
    ++rasterisations_;
    SurfacePtr s(TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255}));
    if (!s) return g;  // nothing to show, e.g. a zero-width character
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!s) return g;
    }
    // Only the inked part goes onto the page: the rendered box is the whole line height, and the
    // empty rows above and below most glyphs would cost page space and fill rate.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (AlphaAt(s.get(), x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return g;
    const int w = x1 - x0 + 1 + 2, h = y1 - y0 + 1 + 2;
    SurfacePtr ink(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!ink) return g;
    SDL_FillRect(ink.get(), nullptr, 0);
    for (int y = y0; y <= y1; ++y) {
        const auto* src = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x0 * 4;
        auto* dst = static_cast<std::uint8_t*>(ink->pixels) + (y - y0 + 1) * ink->pitch + 4;
        std::copy(src, src + (x1 - x0 + 1) * 4, dst);
    }
    // SDL_ttf starts the rendered box at the pen, or at the ink where it reaches left of the pen
    // (a "j"); an outlined box is larger by the outline on every side.
    g.image.dx = std::min(0, minx) - outlinePx + x0 - 1;
    g.image.dy = -outlinePx + y0 - 1;
    g.image.w = w;
    g.image.h = h;
    placed = Place(ink.get(), g.image, g.page);
    if (!placed) {
        g.image = {};
        g.page = -1;
    }
    return g;
}

bool GlyphCache::Place(SDL_Surface* argb, GlyphImage& image, int& page) {
    constexpr int kSize = AtlasPage::kSize;
    if (argb->w > kSize || argb->h > kSize) return false;
    SDL_Rect at{};
    bool placed = false;
    for (std::size_t i = 0; i < pages_.size() && !placed; ++i)
        if (!pages_[i].atlas.full && pages_[i].atlas.Add(argb, 0, at)) {
            page = static_cast<int>(i);
            placed = true;
        }
    if (!placed && pages_.size() < kMaxPages) {
        Page p;
        if (p.atlas.Create(renderer_)) {
            pages_.push_back(std::move(p));
            page = static_cast<int>(pages_.size() - 1);
            placed = pages_.back().atlas.Add(argb, 0, at);
        }
    }
    if (!placed && Evict(page))
        placed = pages_[static_cast<std::size_t>(page)].atlas.Add(argb, 0, at);
    if (!placed) return false;
    Page& p = pages_[static_cast<std::size_t>(page)];
    p.lastUsed = frame_;
    image.texture = p.atlas.texture.get();
    image.u0 = static_cast<float>(at.x) / kSize;
    image.v0 = static_cast<float>(at.y) / kSize;
    image.u1 = static_cast<float>(at.x + at.w) / kSize;
    image.v1 = static_cast<float>(at.y + at.h) / kSize;
    return true;
}

bool GlyphCache::Evict(int& page) {
    // The page used longest ago, but never one drawn from this frame: its quads are still queued.
    int oldest = -1;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].lastUsed < frame_ &&
            (oldest < 0 || pages_[i].lastUsed < pages_[static_cast<std::size_t>(oldest)].lastUsed))
            oldest = static_cast<int>(i);
    if (oldest < 0) return false;
    std::erase_if(glyphs_, [oldest](const Glyph& g) { return g.page == oldest; });
    Rebuild();
    // Every image carries its own transparent rim, so what is left on the page never bleeds
    // into new images and the page needs no clearing.
    AtlasPage& a = pages_[static_cast<std::size_t>(oldest)].atlas;
    a.x = a.y = a.shelf = 0;
    a.full = false;
    page = oldest;
    return true;
}

void GlyphCache::Insert(std::uint32_t index) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Mix(glyphs_[index].key) & mask;
    while (slots_[i] != 0)
        i = (i + 1) & mask;
    slots_[i] = index + 1;
}

void GlyphCache::Rebuild() {
    std::fill(slots_.begin(), slots_.end(), 0);
    for (std::uint32_t i = 0; i < glyphs_.size(); ++i)
        Insert(i);
}

}  // namespace Ostmere::App
