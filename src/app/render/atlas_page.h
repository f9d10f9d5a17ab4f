// One page of a texture atlas: a transparent 1024² texture that small images are copied into,
// shelf by shelf (left to right, then a new shelf below the tallest image of the last one). The
// sprite and the text caches both keep their images on such pages, so consecutive draws share a
// texture and batch together.
#pragma once

#include <SDL2/SDL.h>

#include "app/render/sdl_handles.h"

namespace Ostmere::App {

struct AtlasPage {
    static constexpr int kSize = 1024;

    TexturePtr texture;
    int x = 0, y = 0, shelf = 0;  // the packing cursor
    bool full = false;

    // A fresh page, transparent everywhere (gaps included), blended and filtered; false when SDL
    // cannot make the texture.
    bool Create(SDL_Renderer* renderer);
    // Copies an ARGB8888 surface onto the page with `pad` pixels of room after it; false (and
    // `full` set) when it no longer fits. `at` is where it went.
    bool Add(SDL_Surface* argb, int pad, SDL_Rect& at);
};

}  // namespace Ostmere::App
