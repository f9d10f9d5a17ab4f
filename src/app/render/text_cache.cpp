#include "app/render/text_cache.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace Ostmere::App {

namespace {
constexpr const char* kDebianRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDebianBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr std::uint64_t kKeepFrames = 240;

// Asks fontconfig for a file; empty when fc-match is absent or answers with something else
// (fontconfig happily substitutes another family, which would change every layout).
std::string FcMatch(const char* pattern, const char* mustContain) {
    std::string cmd = fmt::format("fc-match -f '%{{file}}' '{}' 2>/dev/null", pattern);
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    std::error_code ec;
    if (out.find(mustContain) == std::string::npos || !std::filesystem::exists(out, ec)) return {};
    return out;
}
}  // namespace

FontFiles FindFontFiles() {
    FontFiles f;
    std::error_code ec;
    f.regular = FcMatch("DejaVu Sans:style=Book", "DejaVuSans.ttf");
    if (f.regular.empty() && std::filesystem::exists(kDebianRegular, ec))
        f.regular = kDebianRegular;
    f.bold = FcMatch("DejaVu Sans:style=Bold", "DejaVuSans-Bold.ttf");
    if (f.bold.empty() && std::filesystem::exists(kDebianBold, ec)) f.bold = kDebianBold;
    if (f.regular.empty()) {
        f.error = fmt::format(
            "font DejaVu Sans not found (asked fontconfig, then looked for {}); install the "
            "fonts-dejavu-core package",
            kDebianRegular);
    } else if (f.bold.empty()) {
        f.bold = f.regular;  // bold texts lose their weight, nothing else
        Engine::LogWarning("font: DejaVu Sans Bold not found (looked for {}); using regular",
                           kDebianBold);
    }
    return f;
}

FontCache::FontCache() : files_(FindFontFiles()), error_(files_.error) {
    if (!error_.empty()) Engine::LogError("{}", error_);
}

int FontCache::ClampPx(float px) {
    if (!(px > 4)) return 4;
    if (px > 512) return 512;
    return static_cast<int>(std::lround(px));
}

TTF_Font* FontCache::Font(int px, bool bold, int outlinePx) {
    if (!ok()) return nullptr;
    px = ClampPx(static_cast<float>(px));
    auto key = std::make_tuple(px, bold, outlinePx);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    const std::string& file = bold ? files_.bold : files_.regular;
    FontPtr f(TTF_OpenFont(file.c_str(), px));
    if (!f) {
        error_ = fmt::format("font {} does not open: {}", file, TTF_GetError());
        Engine::LogError("{}", error_);
        return nullptr;
    }
    TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
    if (outlinePx > 0) TTF_SetFontOutline(f.get(), outlinePx);
    return fonts_.emplace(key, std::move(f)).first->second.get();
}

TextSprite TextCache::Place(SDL_Surface* s, TexturePtr& own, std::uint64_t& pageSerial) {
    TextSprite out;
    if (!s) return out;
    out.width = s->w;
    out.height = s->h;
    constexpr int pad = 2;  // keeps filtering from reaching a neighbour
    if (s->w + pad > kPageSize || s->h + pad > kPageSize) {
        own = MakeTexture(renderer_, s);
        out.texture = own.get();
        pageSerial = 0;
        return out;
    }
    SurfacePtr converted;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return out;
        s = converted.get();
    }
    Page* page = pages_.empty() || pages_.back().atlas.full ? nullptr : &pages_.back();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!page) {
            Page p;
            if (!p.atlas.Create(renderer_)) return out;
            p.serial = nextSerial_++;
            pages_.push_back(std::move(p));
            page = &pages_.back();
        }
        SDL_Rect dst;
        if (!page->atlas.Add(s, pad, dst)) {
            page = nullptr;
            continue;
        }
        out.texture = page->atlas.texture.get();
        out.u0 = static_cast<float>(dst.x) / kPageSize;
        out.v0 = static_cast<float>(dst.y) / kPageSize;
        out.u1 = static_cast<float>(dst.x + dst.w) / kPageSize;
        out.v1 = static_cast<float>(dst.y + dst.h) / kPageSize;
        pageSerial = page->serial;
        return out;
    }
    return out;
}

const TextImage* TextCache::Get(std::string_view utf8, int px, bool bold, int outlinePx) {
    if (utf8.empty()) return nullptr;
    probe_.text.assign(utf8);
    probe_.px = px;
    probe_.bold = bold;
    probe_.outline = outlinePx;
    auto it = entries_.find(probe_);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.image;
    }
    Key key = probe_;
    TTF_Font* font = fonts_.Font(px, bold);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr fill(TTF_RenderUTF8_Blended(font, key.text.c_str(), white));
    if (!fill) return nullptr;
    Entry e;
    e.image.fill = Place(fill.get(), e.ownFill, e.fillPage);
    e.image.width = fill->w;
    e.image.height = fill->h;
    if (outlinePx > 0) {
        if (TTF_Font* of = fonts_.Font(px, bold, outlinePx)) {
            SurfacePtr out(TTF_RenderUTF8_Blended(of, key.text.c_str(), white));
            e.image.outline = Place(out.get(), e.ownOutline, e.outlinePage);
            e.image.outlinePx = outlinePx;
        }
    }
    ++rasterisations_;
    e.lastUsed = frame_;
    return &entries_.emplace(std::move(key), std::move(e)).first->second.image;
}

void TextCache::EndFrame() {
    ++frame_;
    // Space on a page is not reused piecemeal; once two pages are full the oldest goes, with the
    // texts on it, which are rasterised again when next drawn.
    while (pages_.size() > 2 && pages_.front().atlas.full) {
        const std::uint64_t gone = pages_.front().serial;
        std::erase_if(entries_, [gone](const auto& kv) {
            return kv.second.fillPage == gone || kv.second.outlinePage == gone;
        });
        pages_.erase(pages_.begin());
    }
    if (frame_ % 60 != 0) return;
    std::erase_if(entries_,
                  [this](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace Ostmere::App
