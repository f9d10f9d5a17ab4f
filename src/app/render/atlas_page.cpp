/*
 * Packs small images onto one shared texture. Create must succeed before Add; from then on the
 * cursor (x, y, shelf) only moves right and down, so placed images are never overwritten, and
 * Create resets it.
 */
#include "app/render/atlas_page.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Ostmere::App {

bool AtlasPage::Create(SDL_Renderer* renderer) {
    texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    kSize, kSize));
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    std::vector<std::uint32_t> clear(static_cast<std::size_t>(kSize) * kSize, 0);
    SDL_UpdateTexture(texture.get(), nullptr, clear.data(), kSize * 4);
    x = y = shelf = 0;
    full = false;
    return true;
}

bool AtlasPage::Add(SDL_Surface* argb, int pad, SDL_Rect& at) {
    const int w = argb->w + pad, h = argb->h + pad;
    // With 256-pixel images and a pad of 2, three take 774 pixels; a fourth would end at 1032,
    // past 1024, so it opens the next shelf.
    if (x + w > kSize) {  // the next shelf
        x = 0;
        y += shelf;
        shelf = 0;
    }
    if (w > kSize || y + h > kSize) {
        full = true;
        return false;
    }
    at = {x, y, argb->w, argb->h};
    if (SDL_UpdateTexture(texture.get(), &at, argb->pixels, argb->pitch) != 0) return false;
    x += w;
    shelf = std::max(shelf, h);
    return true;
}

}  // namespace Ostmere::App
