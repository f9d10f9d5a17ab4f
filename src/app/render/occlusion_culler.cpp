#include "app/render/occlusion_culler.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Ostmere::App {

namespace {

SDL_Vertex Lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float u, float v) { return u + (v - u) * t; };
    auto byte = [&](Uint8 u, Uint8 v) {
        return static_cast<Uint8>(mix(static_cast<float>(u), static_cast<float>(v)) + 0.5f);
    };
    // A drawing's corners nearly always share one tint.
    const bool same = a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                      a.color.a == b.color.a;
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            same ? a.color
                 : SDL_Color{byte(a.color.r, b.color.r), byte(a.color.g, b.color.g),
                             byte(a.color.b, b.color.b), byte(a.color.a, b.color.a)},
            {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// A convex polygon being cut: a triangle cut by up to four half-planes has at most seven
// corners, a polygon of N corners at most N + 4.
template <int Most>
struct PolyOf {
    SDL_Vertex v[Most];
    int n = 0;
};
using Poly = PolyOf<8>;
constexpr int kMostPolygonCorners = 32;
using BigPoly = PolyOf<kMostPolygonCorners + 4>;

// One Sutherland-Hodgman step: keeps the part of the polygon where side(v) >= 0, side being
// linear along the edges.
template <class P, class Side>
void ClipAgainst(const P& in, P& out, Side side) {
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        const SDL_Vertex& a = in.v[i];
        const SDL_Vertex& b = in.v[i + 1 < in.n ? i + 1 : 0];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.v[out.n++] = a;
        if ((sa >= 0) != (sb >= 0)) out.v[out.n++] = Lerp(a, b, sa / (sa - sb));
    }
}

// Keeps the part of the polygon inside the box x0..x1, y0..y1.
template <class P>
void ClipToBox(P& poly, float x0, float y0, float x1, float y1) {
    P next;
    ClipAgainst(poly, next, [&](const SDL_Vertex& v) { return v.position.x - x0; });
    ClipAgainst(next, poly, [&](const SDL_Vertex& v) { return x1 - v.position.x; });
    ClipAgainst(poly, next, [&](const SDL_Vertex& v) { return v.position.y - y0; });
    ClipAgainst(next, poly, [&](const SDL_Vertex& v) { return y1 - v.position.y; });
}

float Turn(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether the primitive is one convex polygon drawn as a fan from its first corner, with one
// tint and texture coordinates that follow the positions affinely, as every quad, outline and
// rounded panel is. Such a polygon can be cut as a whole and triangulated afresh without a
// pixel changing: a piece of it is then one polygon, not one for each of its triangles.
bool IsConvexFan(const FramePrimitive& p, const std::vector<SDL_Vertex>& vertices,
                 const std::vector<int>& indices) {
    const int n = p.vertexCount;
    if (n < 3 || n > kMostPolygonCorners || p.indexCount != 3 * (n - 2)) return false;
    const int* idx = &indices[static_cast<std::size_t>(p.firstIndex)];
    for (int i = 0; i + 2 < n; ++i)
        if (idx[3 * i] != 0 || idx[3 * i + 1] != i + 1 || idx[3 * i + 2] != i + 2) return false;
    const SDL_Vertex* v = &vertices[static_cast<std::size_t>(p.firstVertex)];
    // Convex and wound once: every corner turns the same way, and so does every triangle of
    // the fan (which rules out a star that turns one way throughout).
    float sign = 0;
    auto same = [&](float t) {
        if (t == 0) return true;
        if (sign == 0) sign = t;
        return (t > 0) == (sign > 0);
    };
    for (int i = 0; i < n; ++i)
        if (!same(Turn(v[i].position, v[(i + 1) % n].position, v[(i + 2) % n].position)))
            return false;
    for (int i = 1; i + 1 < n; ++i)
        if (!same(Turn(v[0].position, v[i].position, v[i + 1].position))) return false;
    // Texture coordinates an affine function of the position, read off the first triangle.
    const SDL_FPoint o = v[0].position, e1{v[1].position.x - o.x, v[1].position.y - o.y},
                     e2{v[2].position.x - o.x, v[2].position.y - o.y};
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (!(std::fabs(det) > 1e-3f)) return false;
    const SDL_FPoint t0 = v[0].tex_coord, d1{v[1].tex_coord.x - t0.x, v[1].tex_coord.y - t0.y},
                     d2{v[2].tex_coord.x - t0.x, v[2].tex_coord.y - t0.y};
    for (int i = 0; i < n; ++i) {
        const SDL_Color& c = v[i].color;
        if (c.r != v[0].color.r || c.g != v[0].color.g || c.b != v[0].color.b ||
            c.a != v[0].color.a)
            return false;
        if (i < 3) continue;
        const float dx = v[i].position.x - o.x, dy = v[i].position.y - o.y;
        const float a = (dx * e2.y - dy * e2.x) / det, b = (e1.x * dy - e1.y * dx) / det;
        if (std::fabs(t0.x + a * d1.x + b * d2.x - v[i].tex_coord.x) > 2e-5f ||
            std::fabs(t0.y + a * d1.y + b * d2.y - v[i].tex_coord.y) > 2e-5f)
            return false;
    }
    return true;
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
    return out;
}

}  // namespace

void OcclusionCuller::Cover(int ty, int a, int b) {
    std::uint64_t* row = &covered_[static_cast<std::size_t>(ty) * words_];
    for (int w = a >> 6; w <= b >> 6; ++w) {
        const int lo = std::max(a, w * 64) - w * 64, hi = std::min(b, w * 64 + 63) - w * 64;
        const std::uint64_t bits =
            (hi == 63 ? ~0ull : ((1ull << (hi + 1)) - 1)) & ~((1ull << lo) - 1);
        row[w] |= bits;
    }
}

int OcclusionCuller::Next(int ty, int x, int end, bool covered) const {
    const std::uint64_t* row = &covered_[static_cast<std::size_t>(ty) * words_];
    int w = x >> 6;
    std::uint64_t bits = (covered ? row[w] : ~row[w]) & (~0ull << (x & 63));
    while (bits == 0) {
        if (++w * 64 > end) return end + 1;
        bits = covered ? row[w] : ~row[w];
    }
    return std::min(end + 1, w * 64 + std::countr_zero(bits));
}

void OcclusionCuller::SwallowOverlaps(std::size_t& i) {
    // A piece drawn twice would blend twice: piece i swallows every piece it overlaps, until
    // it overlaps none.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t k = 0; k < pieces_.size(); ++k)
            if (k != i && Overlap(pieces_[k], pieces_[i])) {
                pieces_[i] = Merged(pieces_[i], pieces_[k]);
                pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(k));
                if (k < i) --i;
                grew = true;
                break;
            }
    }
}

void OcclusionCuller::Mark(const Occluder& o, const SDL_Rect& clip) {
    const Engine::Vec2* c = o.corners;
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    // Most interiors are unturned rectangles (tiles, walls, the interface).
    const bool upright =
        (c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x) ||
        (c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y);
    // The span of x inside the (convex) quadrilateral along the line at height y.
    auto span = [&](float y, float& lo, float& hi) {
        lo = 1e30f;
        hi = -1e30f;
        for (int i = 0; i < 4; ++i) {
            const Engine::Vec2 &a = c[i], &b = c[(i + 1) % 4];
            if ((y < a.y && y < b.y) || (y > a.y && y > b.y)) continue;
            if (a.y == b.y) {
                lo = std::min({lo, a.x, b.x});
                hi = std::max({hi, a.x, b.x});
                continue;
            }
            const float x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    };
    SDL_Rect area{0, 0, 0, 0};
    if (!SDL_IntersectRect(&clip, &target_, &area)) return;
    // Whole tiles inside the clip only: every pixel of a marked tile must be drawn by it.
    const int tx0 = (area.x - target_.x + kTile - 1) / kTile;
    const int ty0 = std::max((area.y - target_.y + kTile - 1) / kTile,
                             static_cast<int>(std::floor(y0)) - target_.y < 0
                                 ? 0
                                 : (static_cast<int>(std::floor(y0)) - target_.y) / kTile);
    auto lastTile = [&](int end, int origin, int count, int full) {
        // Tiles ending by `end`; the last tile of the target may be short and ends with it.
        const int whole = (end - origin) / kTile - 1;
        return std::min(count - 1, end - origin == full ? count - 1 : whole);
    };
    const int tx1 = lastTile(area.x + area.w, target_.x, cols_, target_.w);
    const int ty1 = std::min(lastTile(area.y + area.h, target_.y, rows_, target_.h),
                             (static_cast<int>(std::ceil(y1)) - target_.y) / kTile);
    for (int ty = ty0; ty <= ty1; ++ty) {
        const int py0 = target_.y + ty * kTile;
        const int py1 = std::min(py0 + kTile, target_.y + target_.h);
        // Convex: a pixel centre between the tile's top and bottom centre rows is inside when
        // it is inside on both rows.
        float lo, hi;
        if (upright) {
            // The same spans without walking the edges: the full width between top and bottom.
            if (py0 + 0.5f < y0 || py1 - 0.5f > y1) continue;
            lo = x0;
            hi = x1;
        } else {
            float lo0, hi0, lo1, hi1;
            span(py0 + 0.5f, lo0, hi0);
            span(py1 - 0.5f, lo1, hi1);
            lo = std::max(lo0, lo1);
            hi = std::min(hi0, hi1);
        }
        if (hi < lo) continue;
        // Tiles whose first and last pixel centres lie within lo..hi: the last tile of the
        // target may be short and ends with it.
        int a = static_cast<int>(std::ceil(lo - 0.5f - static_cast<float>(target_.x)));
        a = std::max(tx0, (a + kTile - 1) / kTile);
        const int b =
            static_cast<float>(target_.x + target_.w) - 0.5f <= hi
                ? tx1
                : std::min(tx1, static_cast<int>(std::floor(
                                    (hi + 0.5f - static_cast<float>(target_.x)) / kTile)) -
                                    1);
        if (b >= a) Cover(ty, a, b);
    }
}

void OcclusionCuller::Cull(std::vector<FramePrimitive>& prims, std::vector<SDL_Vertex>& vertices,
                           std::vector<int>& indices, const std::vector<Occluder>& occluders,
                           SDL_Rect target) {
    dropped_ = cut_ = 0;
    target_ = target;
    cols_ = std::max(0, (target.w + kTile - 1) / kTile);
    rows_ = std::max(0, (target.h + kTile - 1) / kTile);
    words_ = (cols_ + 63) / 64;
    covered_.assign(static_cast<std::size_t>(words_) * rows_, 0);
    if (cols_ == 0 || rows_ == 0) return;
    for (std::size_t k = prims.size(); k-- > 0;) {
        FramePrimitive& p = prims[k];
        if (p.vertexCount == 0 || p.indexCount == 0) continue;
        float x0 = vertices[p.firstVertex].position.x, x1 = x0;
        float y0 = vertices[p.firstVertex].position.y, y1 = y0;
        for (int i = 1; i < p.vertexCount; ++i) {
            const SDL_FPoint& q = vertices[p.firstVertex + i].position;
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        // The pixels whose centres the triangles can reach, inside the clip and the target.
        const SDL_Rect area = Intersection(p.clip, target_);
        const int px0 = std::max(area.x, static_cast<int>(std::ceil(x0 - 0.5f)));
        const int py0 = std::max(area.y, static_cast<int>(std::ceil(y0 - 0.5f)));
        const int px1 = std::min(area.x + area.w, static_cast<int>(std::floor(x1 - 0.5f)) + 1);
        const int py1 = std::min(area.y + area.h, static_cast<int>(std::floor(y1 - 0.5f)) + 1);
        if (px1 <= px0 || py1 <= py0) {
            p.vertexCount = p.indexCount = 0;  // draws no pixel at all
            ++dropped_;
            continue;
        }
        const int tx0 = (px0 - target_.x) / kTile, tx1 = (px1 - 1 - target_.x) / kTile;
        const int ty0 = (py0 - target_.y) / kTile, ty1 = (py1 - 1 - target_.y) / kTile;
        // The visible tiles of each tile row as at most two spans (split at the widest hidden
        // gap); spans that continue the same span of the row above grow that piece downwards.
        pieces_.clear();
        open_.clear();
        bool hidden = false;
        for (int ty = ty0; ty <= ty1; ++ty) {
            int a = tx1 + 1, b = tx0 - 1, gapAt = -1, gap = 0;
            ForEachVisibleRun(ty, tx0, tx1, [&](int from, int to) {
                if (a > tx1) {
                    a = from;
                } else if (from - b - 1 > gap) {
                    gap = from - b - 1;
                    gapAt = b;
                }
                b = to;
            });
            if (b < a || a != tx0 || b != tx1 || gap > 0) hidden = true;
            Piece spans[2];
            int n = 0;
            if (b >= a) {
                if (gap >= 2) {
                    spans[n++] = {a, ty, gapAt, ty};
                    spans[n++] = {gapAt + gap + 1, ty, b, ty};
                } else {
                    spans[n++] = {a, ty, b, ty};
                }
            }
            next_open_.clear();
            for (int i = 0; i < n; ++i) {
                std::size_t found = pieces_.size();
                // A tile either way still continues the piece: outlines slope, and a piece a
                // row would only be merged again below at greater cost.
                for (std::size_t k : open_)
                    if (std::abs(pieces_[k].tx0 - spans[i].tx0) <= 1 &&
                        std::abs(pieces_[k].tx1 - spans[i].tx1) <= 1)
                        found = k;
                if (found < pieces_.size()) {
                    Piece& grown = pieces_[found];
                    grown = Merged(grown, spans[i]);
                } else {
                    found = pieces_.size();
                    pieces_.push_back(spans[i]);
                }
                next_open_.push_back(found);
            }
            open_.swap(next_open_);
        }
        // Pieces grown row by row may reach into their neighbours.
        for (std::size_t i = 0; i < pieces_.size(); ++i)
            SwallowOverlaps(i);
        if (pieces_.empty()) {
            p.vertexCount = p.indexCount = 0;
            ++dropped_;
            continue;
        }
        if (hidden) {
            // Every piece costs its triangles again: merge the pair whose joint box adds the
            // fewest tiles until a few are left, more for a big drawing, where a piece saves
            // more pixels than its triangles cost. A long list first merges only neighbours
            // in it (the rows run top to bottom), which keeps this cheap.
            const long long box = static_cast<long long>(px1 - px0) * (py1 - py0);
            const std::size_t most = static_cast<std::size_t>(
                std::clamp(box / kPixelsPerPiece, kFewestPieces, kMostPieces));
            while (pieces_.size() > most) {
                const bool all = pieces_.size() <= kPairwiseUpTo;
                std::size_t bi = 0, bj = 1;
                long long bestWaste = -1;
                for (std::size_t i = 0; i < pieces_.size(); ++i)
                    for (std::size_t j = i + 1;
                         j < (all ? pieces_.size() : i + 2) && j < pieces_.size(); ++j) {
                        const long long waste = Merged(pieces_[i], pieces_[j]).Tiles() -
                                                pieces_[i].Tiles() - pieces_[j].Tiles();
                        if (bestWaste < 0 || waste < bestWaste) {
                            bestWaste = waste;
                            bi = i;
                            bj = j;
                        }
                    }
                pieces_[bi] = Merged(pieces_[bi], pieces_[bj]);
                pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(bj));
                SwallowOverlaps(bi);
            }
        }
        long long kept = 0;
        for (const Piece& piece : pieces_) {
            const int w = std::min(px1, target_.x + (piece.tx1 + 1) * kTile) -
                          std::max(px0, target_.x + piece.tx0 * kTile);
            const int h = std::min(py1, target_.y + (piece.ty1 + 1) * kTile) -
                          std::max(py0, target_.y + piece.ty0 * kTile);
            kept += static_cast<long long>(w) * h;
        }
        const long long box = static_cast<long long>(px1 - px0) * (py1 - py0);
        // A cut costs the time of clipping and of drawing its new triangles: only worth it when
        // it saves a good many pixels.
        if (hidden && box - kept >= std::max(kLeastSaving, box / 16)) {
            // Cut on pixel edges, which no pixel centre lies on: the pieces draw exactly the
            // kept pixels of the triangles.
            const int firstVertex = static_cast<int>(vertices.size());
            const int firstIndex = static_cast<int>(indices.size());
            const bool whole = IsConvexFan(p, vertices, indices);
            auto emit = [&](const SDL_Vertex* corners, int n) {
                if (n < 3) return;
                const int base = static_cast<int>(vertices.size()) - firstVertex;
                vertices.insert(vertices.end(), corners, corners + n);
                for (int j = 1; j + 1 < n; ++j)
                    for (int v : {0, j, j + 1})
                        indices.push_back(base + v);
            };
            for (const Piece& piece : pieces_) {
                const float fx0 = static_cast<float>(std::max(px0, target_.x + piece.tx0 * kTile));
                const float fy0 = static_cast<float>(std::max(py0, target_.y + piece.ty0 * kTile));
                const float fx1 =
                    static_cast<float>(std::min(px1, target_.x + (piece.tx1 + 1) * kTile));
                const float fy1 =
                    static_cast<float>(std::min(py1, target_.y + (piece.ty1 + 1) * kTile));
                if (whole) {
                    BigPoly poly;
                    for (int j = 0; j < p.vertexCount; ++j)
                        poly.v[poly.n++] = vertices[static_cast<std::size_t>(p.firstVertex + j)];
                    ClipToBox(poly, fx0, fy0, fx1, fy1);
                    emit(poly.v, poly.n);
                    continue;
                }
                for (int t = 0; t + 2 < p.indexCount; t += 3) {
                    Poly poly;
                    float tx0 = 1e30f, ty0 = 1e30f, tx1 = -1e30f, ty1 = -1e30f;
                    for (int j = 0; j < 3; ++j) {
                        const SDL_Vertex& v =
                            vertices[p.firstVertex + indices[p.firstIndex + t + j]];
                        poly.v[poly.n++] = v;
                        tx0 = std::min(tx0, v.position.x);
                        tx1 = std::max(tx1, v.position.x);
                        ty0 = std::min(ty0, v.position.y);
                        ty1 = std::max(ty1, v.position.y);
                    }
                    if (tx1 <= fx0 || tx0 >= fx1 || ty1 <= fy0 || ty0 >= fy1) continue;
                    if (tx0 < fx0 || tx1 > fx1 || ty0 < fy0 || ty1 > fy1)
                        ClipToBox(poly, fx0, fy0, fx1, fy1);
                    emit(poly.v, poly.n);
                }
            }
            p.firstVertex = firstVertex;
            p.vertexCount = static_cast<int>(vertices.size()) - firstVertex;
            p.firstIndex = firstIndex;
            p.indexCount = static_cast<int>(indices.size()) - firstIndex;
            ++cut_;
        }
        for (int o = 0; o < p.occluderCount; ++o)
            Mark(occluders[p.firstOccluder + o], p.clip);
    }
}

}  // namespace Ostmere::App
