// Fonts and rasterised text. DejaVu Sans (regular and bold) is found through fontconfig, else at
// its Debian path. Text is rasterised once per (string, pixel size, weight, outline) in white and
// tinted when drawn, so colour changes and fades cost nothing; strings not drawn for a few seconds
// are dropped, which keeps ever-changing damage numbers from piling up.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "app/render/atlas_page.h"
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
    static int ClampPx(float px);

  private:
    FontFiles files_;
    std::string error_;
    std::map<std::tuple<int, bool, int>, FontPtr> fonts_;
};

// A rasterised piece of text: a rectangle of a shared atlas page (or of its own texture when too
// big for a page), white, to be tinted when drawn.
struct TextSprite {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int width = 0, height = 0;  // pixels
};

struct TextImage {
    TextSprite fill;
    TextSprite outline;  // larger by outlinePx on every side
    int outlinePx = 0;
    int width = 0, height = 0;  // of the fill
};

// Texts share atlas pages so a screen full of labels is one draw call, not one per label: each
// draw call costs far more than its pixels on a software rasteriser such as llvmpipe.
class TextCache {
  public:
    TextCache(SDL_Renderer* r, FontCache& fonts) : renderer_(r), fonts_(fonts) {}
    // Null for an empty string or when no font is available. The pointer stays valid until the
    // next EndFrame.
    const TextImage* Get(std::string_view utf8, int px, bool bold, int outlinePx);
    // Drops what was not drawn for a while and retires full atlas pages; once per drawn frame,
    // after the frame's geometry went out.
    void EndFrame();
    int rasterisations() const { return rasterisations_; }
    std::size_t size() const { return entries_.size(); }
    std::size_t pages() const { return pages_.size(); }

    static constexpr int kPageSize = AtlasPage::kSize;

  private:
    struct Key {
        std::string text;
        int px;
        bool bold;
        int outline;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string>()(k.text) ^ (static_cast<std::size_t>(k.px) << 1) ^
                   (static_cast<std::size_t>(k.bold) << 12) ^
                   (static_cast<std::size_t>(k.outline) << 14);
        }
    };
    struct Page {
        AtlasPage atlas;
        std::uint64_t serial = 0;
    };
    struct Entry {
        TexturePtr ownFill, ownOutline;               // only for texts too big for a page
        std::uint64_t fillPage = 0, outlinePage = 0;  // serials; 0 for own textures
        TextImage image;
        std::uint64_t lastUsed = 0;
    };
    // Copies the surface into a page (or its own texture) and describes where it went.
    TextSprite Place(SDL_Surface* s, TexturePtr& own, std::uint64_t& pageSerial);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    // The key of the last look-up, reused so that finding a text already drawn allocates nothing.
    Key probe_{"", 0, false, 0};
    std::vector<Page> pages_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t frame_ = 0;
    int rasterisations_ = 0;
};

}  // namespace Ostmere::App
