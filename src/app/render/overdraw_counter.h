// Counts the pixels that triangles cover, the way a rasteriser samples them: a pixel is covered
// when its centre lies inside (left and top edges in, right and bottom edges out), so the two
// triangles of a quad, or the fan of a mesh, count every pixel once. The count is exact and the
// same on every machine, which makes it a figure a benchmark can hold to a number where a frame
// time cannot.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace Ostmere::App {

struct CoveredPixels {
    std::int64_t blended = 0;  // read the screen back and mix
    std::int64_t copied = 0;   // written over, no read-back

    std::int64_t total() const { return blended + copied; }
};

// Pixels inside the clip rectangle covered by the indexed triangles, summed over the triangles
// (a pixel under two of them counts twice: that is the overdraw).
std::int64_t CountCoveredPixels(const SDL_Vertex* vertices, const int* indices, int indexCount,
                                const SDL_Rect& clip);

}  // namespace Ostmere::App
