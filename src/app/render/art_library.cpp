#include "app/render/art_library.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace Ostmere::App {

namespace {
constexpr int kMinPixels = 8;
constexpr int kMaxPixels = 2048;

SurfacePtr NewSurface(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
}

void PutPixel(SDL_Surface* s, int x, int y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    Uint8* p = row + x * 4;
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

// Finds the covered box and whether the drawing is opaque throughout, from an ARGB8888 surface.
void MeasureCoverage(const SDL_Surface* argb, ArtTexture& out) {
    int left = argb->w, top = argb->h, right = -1, bottom = -1;
    bool opaque = true;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const Uint32 alpha = row[x] >> 24;
            if (alpha != 255) opaque = false;
            if (alpha == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    out.opaque = opaque;
    if (right < 0) return;  // nothing covered: keep the whole box rather than a degenerate one
    // One pixel of margin: linear filtering reaches that far beyond the last covered pixel.
    const float w = static_cast<float>(argb->w), h = static_cast<float>(argb->h);
    out.contentLeft = static_cast<float>(std::max(0, left - 1)) / w;
    out.contentTop = static_cast<float>(std::max(0, top - 1)) / h;
    out.contentRight = static_cast<float>(std::min(argb->w, right + 2)) / w;
    out.contentBottom = static_cast<float>(std::min(argb->h, bottom + 2)) / h;
}

// The opaque rectangles as fractions of the drawing. A bilinear sample reads the two texels
// nearest it along each axis, so the safe part stops a texel short of the rectangle's edge,
// except at a texture's own edge, which clamps to that same opaque texel. `own`: the drawing
// has its texture to itself (a fraction f lands on texel f·w); on an atlas page it lands on
// 0.5 + f·(w-1), beside transparent padding.
void MeasureInteriors(const SDL_Surface* argb, bool own, ArtTexture& out) {
    SDL_Rect rects[2];
    const int n = OpaqueInteriors(argb, own, rects);
    out.interiorCount = 0;
    auto frac = [&](float t, int size) {
        return own ? t / static_cast<float>(size)
                   : (t - 0.5f) / static_cast<float>(std::max(1, size - 1));
    };
    for (int i = 0; i < n; ++i) {
        const SDL_Rect& r = rects[i];
        const float l = own && r.x == 0 ? 0.0f : static_cast<float>(r.x + 1);
        const float t = own && r.y == 0 ? 0.0f : static_cast<float>(r.y + 1);
        const float rr = own && r.x + r.w == argb->w ? static_cast<float>(argb->w)
                                                     : static_cast<float>(r.x + r.w - 1);
        const float bb = own && r.y + r.h == argb->h ? static_cast<float>(argb->h)
                                                     : static_cast<float>(r.y + r.h - 1);
        if (rr - l < 1 || bb - t < 1) continue;
        const float x0 = frac(l, argb->w), y0 = frac(t, argb->h);
        out.interior[out.interiorCount++] = {x0, y0, frac(rr, argb->w) - x0,
                                             frac(bb, argb->h) - y0};
    }
}
}  // namespace

ArtLibrary::ArtLibrary(SDL_Renderer* renderer, std::filesystem::path assetsRoot)
    : renderer_(renderer), root_(std::move(assetsRoot)) {
    if (!root_.empty()) LoadManifest();
}

void ArtLibrary::UseRoot(const std::filesystem::path& assetsRoot) {
    if (assetsRoot == root_) return;
    root_ = assetsRoot;
    ++generation_;
    entries_.clear();
    sources_.clear();
    reportedMissing_.clear();
    // Nothing drawn from the old folder is wanted again.
    pages_.clear();
    ownTextures_.clear();
    LoadManifest();
}

int ArtLibrary::Bucket(float pixels) {
    if (!(pixels > kMinPixels)) return kMinPixels;
    if (pixels >= kMaxPixels) return kMaxPixels;
    // Quarter-octave steps: at most 19 % more pixels than shown, so the filter only ever shrinks.
    float steps = std::ceil(std::log2(pixels / kMinPixels) * 4.0f - 1e-4f);
    int px = static_cast<int>(std::ceil(kMinPixels * std::exp2(steps / 4.0f)));
    return std::min(px, kMaxPixels);
}

void ArtLibrary::LoadManifest() {
    auto path = root_ / "manifest.json";
    std::ifstream in(path);
    if (!in) {
        Engine::LogWarning("art: no manifest at {}; every sprite draws as a placeholder",
                           path.string());
        return;
    }
    try {
        auto doc = nlohmann::json::parse(in);
        const auto& list = doc.at("sprites");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& s = list[i];
            ArtEntry e;
            e.key = s.at("key").get<std::string>();
            e.file = root_ / s.at("file").get<std::string>();
            e.worldSpace = s.value("space", std::string("world")) == "world";
            if (s.contains("size"))
                e.size = {s["size"].at(0).get<float>(), s["size"].at(1).get<float>()};
            if (s.contains("pivot"))
                e.pivot = {s["pivot"].at(0).get<float>(), s["pivot"].at(1).get<float>()};
            if (s.contains("slice"))
                for (int k = 0; k < 4; ++k)
                    e.slice[k] = s["slice"].at(k).get<float>();
            entries_[e.key] = std::move(e);
        }
    } catch (const std::exception& ex) {
        // Broken art data must not stop the game: what loaded stays usable, the rest shows up
        // as placeholders that are easy to spot.
        Engine::LogError("art: {} is broken ({}); missing drawings will show as placeholders",
                         path.string(), ex.what());
    }
}

const ArtEntry* ArtLibrary::Find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

ArtTexture ArtLibrary::Placeholder(const std::string& key) {
    if (!reportedMissing_[key]) {
        reportedMissing_[key] = true;
        Engine::LogWarning("art: no drawing for key \"{}\"; drawing a placeholder", key);
    }
    if (!placeholder_) {
        // Magenta and black checks with a white frame: unmistakable on any background.
        constexpr int n = 32;
        SurfacePtr s = NewSurface(n, n);
        if (!s) return {};
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                bool frame = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
                bool check = ((x / 8) + (y / 8)) % 2 == 0;
                if (frame)
                    PutPixel(s.get(), x, y, 255, 255, 255, 255);
                else if (check)
                    PutPixel(s.get(), x, y, 255, 0, 200, 230);
                else
                    PutPixel(s.get(), x, y, 30, 0, 30, 230);
            }
        placeholder_ = MakeTexture(renderer_, s.get());
    }
    return {placeholder_.get(), 32, 32, true};
}

ArtLibrary::Source* ArtLibrary::SourceOf(const std::string& key) {
    // One look-up a sprite a frame: the source remembers its manifest entry.
    auto found = sources_.find(key);
    if (found == sources_.end()) {
        const ArtEntry* known = Find(key);
        if (!known) return nullptr;
        found = sources_.emplace(key, Source{}).first;
        found->second.entry = known;
    }
    return &found->second;
}

ArtTexture ArtLibrary::Get(const std::string& key, float shownPixels) {
    Source* src = SourceOf(key);
    return src ? GetFrom(*src, key, shownPixels) : Placeholder(key);
}

ArtTexture ArtLibrary::Get(const std::string& key, Engine::Vec2 shown) {
    Source* src = SourceOf(key);
    if (!src) return Placeholder(key);
    // The longer side is rasterised at the bucket and the shorter keeps the drawing's
    // proportions, so each side needs the longer one at its own scale.
    const Engine::Vec2 size = src->entry->size;
    const float longer = std::max(size.x, size.y);
    float needed = std::max(std::fabs(shown.x), std::fabs(shown.y));
    if (size.x > 0 && size.y > 0)
        needed =
            std::max(std::fabs(shown.x) * longer / size.x, std::fabs(shown.y) * longer / size.y);
    return GetFrom(*src, key, needed);
}

ArtTexture ArtLibrary::GetFrom(Source& src, const std::string& key, float shownPixels) {
    const ArtEntry* entry = src.entry;
    if (src.failed) return Placeholder(key);
    if (src.svg.empty()) {
        std::ifstream in(entry->file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        src.svg = ss.str();
        if (!in || src.svg.empty()) {
            src.failed = true;
            Engine::LogError("art: cannot read {} (key \"{}\")", entry->file.string(), key);
            return Placeholder(key);
        }
    }
    const int bucket = Bucket(shownPixels);
    auto it = src.byBucket.find(bucket);
    if (it == src.byBucket.end()) {
        // The longer side gets the bucket's pixels; the other keeps the drawing's proportions.
        float aspect = entry->size.y > 0 ? entry->size.x / entry->size.y : 1.0f;
        int w = bucket, h = bucket;
        if (aspect >= 1)
            h = std::max(1, static_cast<int>(std::lround(bucket / aspect)));
        else
            w = std::max(1, static_cast<int>(std::lround(bucket * aspect)));
        SDL_RWops* rw = SDL_RWFromConstMem(src.svg.data(), static_cast<int>(src.svg.size()));
        SurfacePtr surface(rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr);
        if (rw) SDL_RWclose(rw);
        ++rasterisations_;
        ArtTexture stored;
        if (!surface || !Store(surface.get(), stored)) {
            src.failed = true;
            Engine::LogError("art: {} (key \"{}\") does not rasterise: {}", entry->file.string(),
                             key, SDL_GetError());
            return Placeholder(key);
        }
        it = src.byBucket.emplace(bucket, stored).first;
    }
    return it->second;
}

bool ArtLibrary::Store(SDL_Surface* surface, ArtTexture& out) {
    out.width = surface->w;
    out.height = surface->h;
    SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return false;
    MeasureCoverage(argb.get(), out);
    if (!out.opaque) out.outline = TightOutline(argb.get());
    const bool alone = surface->w > kAtlasMaxSide || surface->h > kAtlasMaxSide;
    MeasureInteriors(argb.get(), alone, out);
    if (alone) {
        TexturePtr own = MakeTexture(renderer_, argb.get());
        if (!own) return false;
        out.texture = own.get();
        ownTextures_.push_back(std::move(own));
        return true;
    }
    out.opaque = false;
    // Every image keeps 2 × kPad transparent pixels to its right and below it.
    Page* page = pages_.empty() || pages_.back().full ? nullptr : &pages_.back();
    SDL_Rect at{};
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!page) {
            Page fresh;
            if (!fresh.Create(renderer_)) return false;
            pages_.push_back(std::move(fresh));
            page = &pages_.back();
        }
        if (page->Add(argb.get(), 2 * kPad, at)) break;
        page = nullptr;
    }
    if (!page) return false;
    // Half a texel inside the drawing's edge, so filtering never reads the neighbour's pixels.
    const float n = static_cast<float>(AtlasPage::kSize);
    out.texture = page->texture.get();
    out.u0 = (at.x + 0.5f) / n;
    out.v0 = (at.y + 0.5f) / n;
    out.u1 = (at.x + at.w - 0.5f) / n;
    out.v1 = (at.y + at.h - 0.5f) / n;
    return true;
}

std::size_t ArtLibrary::TextureBytes() const {
    auto bytes = [](SDL_Texture* t) {
        int w = 0, h = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    };
    std::size_t total = 0;
    for (const Page& p : pages_)
        total += bytes(p.texture.get());
    for (const TexturePtr& t : ownTextures_)
        total += bytes(t.get());
    return total + bytes(placeholder_.get()) + bytes(softDot_.get()) + bytes(white_.get());
}

ArtTexture ArtLibrary::SoftDot() {
    constexpr int n = 64;
    if (!softDot_) {
        SurfacePtr s = NewSurface(n, n);
        if (!s) return {};
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp((1 - d) * 2.5f, 0.0f, 1.0f);
                PutPixel(s.get(), x, y, 255, 255, 255, static_cast<Uint8>(a * a * 255));
            }
        softDot_ = MakeTexture(renderer_, s.get());
    }
    return {softDot_.get(), n, n, false};
}

ArtTexture ArtLibrary::White() {
    constexpr int n = 4;
    if (!white_) {
        SurfacePtr s = NewSurface(n, n);
        if (!s) return {};
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        white_ = MakeTexture(renderer_, s.get());
    }
    ArtTexture white{white_.get(), n, n, false};
    white.interior[0] = {0, 0, 1, 1};
    white.interiorCount = 1;
    return white;
}

}  // namespace Ostmere::App
