// What a later opaque drawing hides is never seen, yet a rasteriser pays for it pixel by pixel:
// under the bottom tray lie a fifth of the floor and the board's lower wall, and in a crowd of
// monsters each body hides most of the ones behind it. A frame's drawings are therefore kept
// until its end; the culler walks them from the front, marks the tiles of the screen that the
// opaque interiors already drawn in front of them cover, and drops or cuts back whatever lies
// wholly under those tiles. The picture stays the same: only pixels that a fully opaque pixel
// later replaces are left out.
#pragma once

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace Ostmere::App {

// A convex quadrilateral (corners in order around it, drawable pixels) inside which a drawing
// writes only fully opaque pixels.
struct Occluder {
    Engine::Vec2 corners[4];
};

// One drawing call's triangles as kept for the end of the frame.
struct FramePrimitive {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_Rect clip{0, 0, 0, 0};  // the clip it was drawn under (the whole target when unclipped)
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  // indices count from firstVertex
    int firstOccluder = 0, occluderCount = 0;
};

class OcclusionCuller {
  public:
    static constexpr int kTile = 4;  // pixels a side of the coverage grid

    // Drops the primitives wholly hidden by opaque interiors drawn after them (vertexCount 0) and
    // cuts the others back to the box of their tiles that stay visible; cut primitives get new
    // vertices and indices appended to the arrays. `target` is the drawable area.
    void Cull(std::vector<FramePrimitive>& prims, std::vector<SDL_Vertex>& vertices,
              std::vector<int>& indices, const std::vector<Occluder>& occluders, SDL_Rect target);

    // Primitives dropped and cut in the last Cull.
    int dropped() const { return dropped_; }
    int cut() const { return cut_; }

  private:
    // A drawing may be cut into one piece for every so many pixels of its box, within limits.
    static constexpr long long kPixelsPerPiece = 4096, kFewestPieces = 3, kMostPieces = 24;
    static constexpr std::size_t kPairwiseUpTo = 48;
    static constexpr long long kLeastSaving = 256;  // pixels a cut must leave out
    struct Piece {
        int tx0, ty0, tx1, ty1;  // tiles, inclusive
        long long Tiles() const { return static_cast<long long>(tx1 - tx0 + 1) * (ty1 - ty0 + 1); }
    };
    static Piece Merged(const Piece& a, const Piece& b) {
        return {std::min(a.tx0, b.tx0), std::min(a.ty0, b.ty0), std::max(a.tx1, b.tx1),
                std::max(a.ty1, b.ty1)};
    }
    static bool Overlap(const Piece& a, const Piece& b) {
        return a.tx0 <= b.tx1 && b.tx0 <= a.tx1 && a.ty0 <= b.ty1 && b.ty0 <= a.ty1;
    }
    // One bit a tile, a row of words a tile row.
    void Cover(int ty, int a, int b);  // tiles a..b of the row
    // The first tile from x on (up to end, else end + 1) that is covered (or not).
    int Next(int ty, int x, int end, bool covered) const;
    // Calls visit(from, to) for each run of uncovered tiles within a..b of the row.
    template <class Visit>
    void ForEachVisibleRun(int ty, int a, int b, Visit visit) const {
        for (int x = Next(ty, a, b, false); x <= b;) {
            const int end = Next(ty, x, b, true);
            visit(x, end - 1);
            if (end > b) break;
            x = Next(ty, end, b, false);
        }
    }
    void Mark(const Occluder& o, const SDL_Rect& clip);
    void SwallowOverlaps(std::size_t& i);

    int cols_ = 0, rows_ = 0;
    SDL_Rect target_{0, 0, 0, 0};
    int words_ = 0;
    std::vector<std::uint64_t> covered_;
    std::vector<Piece> pieces_;
    std::vector<std::size_t> open_, next_open_;
    int dropped_ = 0, cut_ = 0;
};

}  // namespace Ostmere::App
