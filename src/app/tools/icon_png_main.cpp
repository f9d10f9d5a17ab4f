// `ostmere-icon SVG SIZE PNG`: the build's rasteriser of the desktop icon. It reads the SVG with
// the same reader the game draws its art with, so the icon's PNG sizes look as the game would
// draw them, and needs nothing beyond the game's own libraries.
#include <SDL2/SDL_image.h>

#include <charconv>
#include <iostream>
#include <string_view>

#include "app/render/sdl_handles.h"

int main(int argc, char** argv) {
    int size = 0;
    const std::string_view sizeText = argc == 4 ? argv[2] : "";
    const auto parsed = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (argc != 4 || parsed.ec != std::errc() || parsed.ptr != sizeText.data() + sizeText.size() ||
        size < 1 || size > 4096) {
        std::cerr << "usage: ostmere-icon SVG SIZE PNG   (SIZE in pixels, 1 to 4096)\n";
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    Ostmere::App::SurfacePtr surface(in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr);
    if (in) SDL_RWclose(in);
    if (!surface) {
        std::cerr << "ostmere-icon: cannot read " << argv[1] << ": " << SDL_GetError() << "\n";
        return 1;
    }
    if (IMG_SavePNG(surface.get(), argv[3]) != 0) {
        std::cerr << "ostmere-icon: cannot write " << argv[3] << ": " << SDL_GetError() << "\n";
        return 1;
    }
    return 0;
}
