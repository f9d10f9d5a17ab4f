// The game's drawings: the manifest (assets/manifest.json) says which SVG file a key names, how big
// it is shown and where its pivot is; textures are rasterised from the SVG at the size they are
// drawn. Sizes are bucketed (steps of about 19 %) so a sprite that pulses or a window that is being
// resized does not rasterise again every frame. A key the manifest lacks, or a file that does not
// load, draws as a visible placeholder and is logged once.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/art_outline.h"
#include "app/render/atlas_page.h"
#include "app/render/sdl_handles.h"
#include "engine/core/math.h"

namespace Ostmere::App {

struct ArtEntry {
    std::string key;
    std::filesystem::path file;
    bool worldSpace = true;  // size in world units; otherwise reference pixels
    Engine::Vec2 size{1, 1};
    Engine::Vec2 pivot{0.5f, 0.5f};  // from the bottom-left corner, y up
    // Nine-slice borders (left, top, right, bottom) in pixels of the shown size; all zero when
    // the drawing does not stretch that way.
    float slice[4] = {0, 0, 0, 0};
};

struct ArtTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
    bool placeholder = false;
    // The drawing's place in its texture: small drawings share atlas pages, so that a screen
    // of icons and turrets draws in a few batches instead of one per texture.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // The part of the drawing that has any coverage, as fractions of it (left, top, right,
    // bottom). A software rasteriser pays for every pixel of a quad, transparent or not, so
    // world sprites draw only this part.
    float contentLeft = 0, contentTop = 0, contentRight = 1, contentBottom = 1;
    // Tighter still: a convex polygon inside that box around the covered pixels, for drawings
    // whose corners are empty (round monsters, oval shadows).
    ArtOutline outline{};
    // Where every pixel drawn is fully opaque (so hides what is under it), as fractions of the
    // drawing from its left and top: bilinear samples there read opaque texels only.
    std::array<Engine::Rect, 2> interior{};
    int interiorCount = 0;
    // Every pixel fully covered, in a texture of its own (a shared page always blends): drawn
    // without tint alpha it needs no blending.
    bool opaque = false;
    float U(float u) const { return u0 + (u1 - u0) * u; }
    float V(float v) const { return v0 + (v1 - v0) * v; }
};

class ArtLibrary {
  public:
    ArtLibrary(SDL_Renderer* renderer, std::filesystem::path assetsRoot);

    // Switches to another assets folder (no-op when it is the current one).
    void UseRoot(const std::filesystem::path& assetsRoot);
    const std::filesystem::path& root() const { return root_; }
    const ArtEntry* Find(const std::string& key) const;
    // The drawing rasterised near (never below, up to a bucket above) the given pixel size of its
    // longer side.
    ArtTexture Get(const std::string& key, float shownPixels);
    // The same for a drawing shown at `shown` pixels wide and high, perhaps squashed (a health
    // bar's fill, a card turning edge-on): rasterised so that neither side is magnified, which
    // also keeps a shrinking fill on the one texture instead of a new size at every step.
    ArtTexture Get(const std::string& key, Engine::Vec2 shown);
    // A white dot with a soft edge, for particles that name no sprite.
    ArtTexture SoftDot();
    // A white square, for plain panels and bars.
    ArtTexture White();
    // How many SVG rasterisations have happened (the benchmark and tests check caching).
    int rasterisations() const { return rasterisations_; }
    // Changes whenever textures handed out before may have been destroyed (another folder).
    int generation() const { return generation_; }

    static int Bucket(float pixels);
    // Bytes of the textures the drawings are kept in: atlas pages and drawings of their own.
    std::size_t TextureBytes() const;
    std::size_t pageCount() const { return pages_.size(); }

  private:
    struct Source {
        const ArtEntry* entry = nullptr;  // in entries_, which is cleared only with sources_
        std::string svg;                  // file contents, read once
        bool failed = false;
        std::map<int, ArtTexture> byBucket;
    };
    // Atlas pages filled shelf by shelf; drawings too big for a page keep a texture of their own.
    using Page = AtlasPage;
    static constexpr int kAtlasMaxSide = 256;
    static constexpr int kPad = 2;
    // Places the surface in a page (or its own texture); false when SDL refuses.
    bool Store(SDL_Surface* surface, ArtTexture& out);
    void LoadManifest();
    ArtTexture Placeholder(const std::string& key);
    // The key's source, made on first use; null when the manifest lacks the key.
    Source* SourceOf(const std::string& key);
    ArtTexture GetFrom(Source& src, const std::string& key, float shownPixels);

    SDL_Renderer* renderer_;
    std::filesystem::path root_;
    std::unordered_map<std::string, ArtEntry> entries_;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, bool> reportedMissing_;
    std::vector<Page> pages_;
    std::vector<TexturePtr> ownTextures_;
    TexturePtr placeholder_, softDot_, white_;
    int rasterisations_ = 0;
    int generation_ = 0;
};

}  // namespace Ostmere::App
