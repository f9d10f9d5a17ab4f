/*
 * Checks that leaving out what later opaque boxes hide saves pixels without changing the picture.
 * Frame gathers drawings in order with their vertices, indices and occluders; Cull rewrites these
 * arrays in place, and CountCoveredPixels then tells how much a drawing still covers, counting a
 * pixel again for each time it is drawn. Since the arrays change, anything to compare with must be
 * counted or copied before Cull, and a drawing's ranges read from prims after it. The last tests
 * look for the opaque rectangles inside a picture and compare frames rendered through
 * GeometryBatch with culling on and off.
 */
#include "app/render/occlusion_culler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/render/art_outline.h"
#include "app/render/geometry_batch.h"
#include "app/render/overdraw_counter.h"
#include "app/render/sdl_handles.h"

namespace {

using Ostmere::App::CountCoveredPixels;
using Ostmere::App::FramePrimitive;
using Ostmere::App::Occluder;
using Ostmere::App::OcclusionCuller;
using Ostmere::App::SurfacePtr;
using Ostmere::App::TexturePtr;

struct Box {
    float x0, y0, x1, y1;
};

Occluder QuadOf(Box b) {
    return {{{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}}};
}

// A frame of axis-aligned quads, each optionally hiding what is under a box of its own.
struct Frame {
    std::vector<FramePrimitive> prims;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Occluder> occluders;

    // The boxes in hides are in frame pixels, like the quad itself, and need not match it. The
    // default clip is far larger than any target used here, so it cuts nothing.
    void Add(Box b, std::vector<Box> hides = {}, SDL_Rect clip = {0, 0, 1 << 20, 1 << 20}) {
        FramePrimitive p;
        p.clip = clip;
        // The starts must be taken before anything is appended, since they are the sizes of the
        // arrays so far.
        p.firstVertex = static_cast<int>(vertices.size());
        p.firstIndex = static_cast<int>(indices.size());
        for (SDL_FPoint q : {SDL_FPoint{b.x0, b.y0}, SDL_FPoint{b.x1, b.y0}, SDL_FPoint{b.x1, b.y1},
                             SDL_FPoint{b.x0, b.y1}})
            vertices.push_back({q, {255, 255, 255, 255}, {q.x / 64, q.y / 64}});
        // Indices count from the drawing's own first vertex, not from the frame's: the second quad
        // starts at vertex 4 and still uses 0 to 3.
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(i);
        p.vertexCount = 4;
        p.indexCount = 6;
        p.firstOccluder = static_cast<int>(occluders.size());
        for (Box h : hides)
            occluders.push_back(QuadOf(h));
        p.occluderCount = static_cast<int>(hides.size());
        prims.push_back(p);
    }
    // The pixels a primitive now covers inside its clip.
    std::int64_t Pixels(std::size_t k, SDL_Rect target) const {
        const FramePrimitive& p = prims[k];
        std::vector<SDL_Vertex> v(vertices.begin() + p.firstVertex,
                                  vertices.begin() + p.firstVertex + p.vertexCount);
        std::vector<int> idx(indices.begin() + p.firstIndex,
                             indices.begin() + p.firstIndex + p.indexCount);
        SDL_Rect area{};
        // A clip that misses the target leaves no area to count in, so the answer is zero whatever
        // the triangles are.
        if (!SDL_IntersectRect(&p.clip, &target, &area)) return 0;
        return CountCoveredPixels(v.data(), idx.data(), static_cast<int>(idx.size()), area);
    }
};

TEST(OcclusionCuller, LeavesOutExactlyThePixelsThatLaterOpaqueTilesHide) {
    const SDL_Rect target{0, 0, 256, 256};
    struct Case {
        const char* what;
        std::function<void(Frame&)> build;  // the first quad is the one looked at
        std::int64_t pixels;                // it still draws
    } cases[] = {
        {"wholly under a later opaque box: dropped",
         [](Frame& f) {
             f.Add({8, 8, 24, 24});
             f.Add({0, 0, 32, 32}, {{0, 0, 32, 32}});
         },
         0},
        {"an opaque box drawn before it hides nothing",
         [](Frame& f) {
             f.Add({0, 0, 32, 32});
             f.Add({8, 8, 24, 24});
             f.prims[0].occluderCount = 0;
             f.Add({0, 0, 0, 0});
         },
         32 * 32},
        {"the lower half hidden: cut back to the upper half",
         [](Frame& f) {
             f.Add({0, 0, 32, 32});
             f.Add({0, 16, 40, 40}, {{0, 16, 40, 40}});
         },
         32 * 16},
        {"a tile only partly under the box still draws whole",
         [](Frame& f) {
             // The box ends half a tile short of x = 64, so the last tile is half covered. It must
             // stay whole, which leaves kTile × 8 pixels where an exact cut would leave half of
             // that.
             constexpr float kEdge = 64 - OcclusionCuller::kTile / 2.0f;
             f.Add({0, 0, 64, 8});
             f.Add({0, 0, kEdge, 8}, {{0, 0, kEdge, 8}});
         },
         OcclusionCuller::kTile * 8},
        {"a hole in the middle of a big drawing: the rim stays, nothing twice",
         [](Frame& f) {
             f.Add({0, 0, 192, 192});
             f.Add({64, 64, 128, 128}, {{64, 64, 128, 128}});
         },
         192 * 192 - 64 * 64},
        {"a hole in a small drawing is not worth its pieces",
         [](Frame& f) {
             f.Add({0, 0, 64, 64});
             // This hides a quarter of the drawing, while the hole cut above hides only a ninth,
             // so the hidden share does not decide. In pixels it is 32 × 32 = 1024 here against 64
             // × 64 = 4096 there.
             f.Add({16, 16, 48, 48}, {{16, 16, 48, 48}});
         },
         64 * 64},
        {"the box hides only inside the clip it is drawn under",
         [](Frame& f) {
             f.Add({0, 0, 32, 32});
             // The quad and its occluder both reach x = 32, but the clip ends at 16. The right
             // half of the first quad stays visible, 16 × 32 pixels.
             f.Add({0, 0, 32, 32}, {{0, 0, 32, 32}}, {0, 0, 16, 64});
         },
         16 * 32},
        {"a turned box hides the tiles wholly inside it",
         [](Frame& f) {
             f.Add({24, 24, 40, 40});
             f.Add({0, 0, 64, 64});
             // A diamond round 32,32 that reaches 32 along each axis. The first quad's corners are
             // 8 + 8 = 16 away, counted along the axes, so it lies wholly inside. The occluder can
             // be added after the quad because Add has already noted the end of the list as the
             // quad's first occluder; only the count is missing.
             f.occluders.push_back({{{32, 0}, {64, 32}, {32, 64}, {0, 32}}});
             f.prims.back().occluderCount = 1;
         },
         0},
        {"off the target: draws nothing and is dropped",
         [](Frame& f) {
             f.Add({270, 70, 290, 90});
         },
         0},
    };
    for (const Case& c : cases) {
        Frame f;
        c.build(f);
        // Counted before Cull, which overwrites the arrays that the count reads.
        const std::int64_t before = f.Pixels(0, target);
        OcclusionCuller culler;
        culler.Cull(f.prims, f.vertices, f.indices, f.occluders, target);
        EXPECT_EQ(f.Pixels(0, target), c.pixels) << c.what;
        EXPECT_LE(f.Pixels(0, target), before) << c.what;
    }
}

TEST(OcclusionCuller, KeepsACrowdToAFewPiecesEach) {
    // Sixteen staggered opaque boxes, each half hiding the one before it: the hidden parts go,
    // and no drawing grows into more than a handful of triangles.
    Frame f;
    for (int i = 0; i < 16; ++i) {
        // Four columns and four rows at steps of 12, so i = 5 starts at 12,12. With sides of 24,
        // each box overlaps its next neighbour in the row or column by half.
        const float x = static_cast<float>(i % 4) * 12, y = static_cast<float>(i / 4) * 12;
        f.Add({x, y, x + 24, y + 24}, {{x, y, x + 24, y + 24}});
    }
    std::int64_t before = 0, after = 0;
    const SDL_Rect target{0, 0, 64, 64};
    for (std::size_t k = 0; k < f.prims.size(); ++k)
        before += f.Pixels(k, target);
    OcclusionCuller culler;
    culler.Cull(f.prims, f.vertices, f.indices, f.occluders, target);
    for (std::size_t k = 0; k < f.prims.size(); ++k) {
        after += f.Pixels(k, target);
        // That is 72 indices or 24 triangles, against 6 indices and 2 triangles for an uncut quad.
        EXPECT_LE(f.prims[k].indexCount, 3 * 3 * 2 * 4) << "drawing " << k;
    }
    // Sixteen boxes of 24 × 24 draw 9216 pixels, so fewer than 5529 may remain. The boxes together
    // cover 60 × 60 = 3600, the least that can be left without a gap.
    EXPECT_LT(after, before * 6 / 10);
    EXPECT_GE(after, 60 * 60) << "the visible union must still be drawn";
}

TEST(OcclusionCuller, DrawsEveryPixelLeftVisibleExactlyOnceUnderScatteredBoxes) {
    // A drawing under a few opaque boxes at places from a fixed sequence: whatever the pieces,
    // a pixel no box hides is drawn once, never twice.
    const SDL_Rect target{0, 0, 64, 64};
    unsigned seed = 12345;
    auto next = [&](int n) {
        // The product may overflow: unsigned arithmetic wraps by definition, so the fixed seed
        // replays the same places on each run. The result is a whole number from 0 to n - 1.
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) % static_cast<unsigned>(n));
    };
    for (int trial = 0; trial < 60; ++trial) {
        Frame f;
        f.Add({0, 0, 64, 64});
        std::vector<Box> boxes;
        for (int i = 0; i < 5; ++i) {
            const float x = next(48), y = next(48);
            // Braces evaluate their parts from left to right, which keeps the order of the draws
            // fixed; the arguments of a call would not promise that. Sides are 8 to 31 long, so a
            // box may run past the 64-pixel target.
            boxes.push_back({x, y, x + 8 + next(24), y + 8 + next(24)});
            f.Add(boxes.back(), {boxes.back()});
        }
        OcclusionCuller culler;
        culler.Cull(f.prims, f.vertices, f.indices, f.occluders, target);
        const FramePrimitive& p = f.prims[0];
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // With an area of a single pixel, the count becomes the number of times that pixel
                // is drawn.
                const SDL_Rect one{x, y, 1, 1};
                const auto layers =
                    CountCoveredPixels(f.vertices.data() + p.firstVertex,
                                       f.indices.data() + p.firstIndex, p.indexCount, one);
                bool hidden = false;
                // Tested at the pixel's centre. The boxes have whole coordinates, so a centre
                // never falls on an edge and the answer is never a tie.
                for (const Box& b : boxes)
                    hidden = hidden || (x + 0.5f > b.x0 && x + 0.5f < b.x1 && y + 0.5f > b.y0 &&
                                        y + 0.5f < b.y1);
                // A hidden pixel may be drawn or left out, since a tile only partly under a box is
                // kept, but pieces must not overlap even there.
                ASSERT_LE(layers, 1) << "trial " << trial << " at " << x << "," << y;
                if (!hidden) {
                    ASSERT_EQ(layers, 1) << "trial " << trial << " at " << x << "," << y;
                }
            }
    }
}

TEST(OcclusionCuller, CutsPolygonsAndFansToTheirOwnPixelsWhateverTheirShape) {
    // Drawings that are one fan from their first corner: a convex one may be cut as a whole,
    // one that is not (a crown drawn from its foot) must keep its own shape.
    struct Case {
        const char* what;
        std::vector<SDL_FPoint> corners;  // drawn as a fan from the first
    };
    std::vector<SDL_FPoint> octagon;
    for (int i = 0; i < 8; ++i) {
        // The turn by 0.3 of 45 degrees leaves no side level or upright, so the cuts have to meet
        // slanted sides. The corners stay within 2 and 62, inside the target.
        const double a = (i + 0.3) * M_PI / 4;
        octagon.push_back(
            {static_cast<float>(32 + 30 * std::cos(a)), static_cast<float>(32 + 30 * std::sin(a))});
    }
    // Seen from the middle of its foot, its corners come in order: a fan from there draws it,
    // but its notches are not convex.
    const std::vector<SDL_FPoint> crown = {{32, 62}, {62, 62}, {62, 2}, {47, 26},
                                           {32, 2},  {17, 26}, {2, 2},  {2, 62}};
    const Case cases[] = {{"turned octagon", octagon}, {"crown", crown}};
    const SDL_Rect target{0, 0, 64, 64};
    for (const Case& c : cases) {
        Frame f;
        FramePrimitive p;
        p.clip = {0, 0, 1 << 20, 1 << 20};
        for (SDL_FPoint q : c.corners)
            f.vertices.push_back({q, {255, 255, 255, 255}, {q.x / 64, q.y / 64}});
        // A fan of n corners has n - 2 triangles, all sharing corner 0: the eight corners here
        // give six triangles and 18 indices.
        for (int i = 1; i + 1 < static_cast<int>(c.corners.size()); ++i)
            for (int k : {0, i, i + 1})
                f.indices.push_back(k);
        p.vertexCount = static_cast<int>(f.vertices.size());
        p.indexCount = static_cast<int>(f.indices.size());
        f.prims.push_back(p);
        // Copies of the uncut drawing, taken now because Cull changes the frame's own arrays.
        const std::vector<SDL_Vertex> whole = f.vertices;
        const std::vector<int> wholeIndices = f.indices;
        const std::vector<Box> boxes = {{0, 40, 64, 64}, {0, 0, 12, 20}};
        for (const Box& b : boxes)
            f.Add(b, {b});
        OcclusionCuller culler;
        culler.Cull(f.prims, f.vertices, f.indices, f.occluders, target);
        const FramePrimitive& cut = f.prims[0];
        // Without a real cut the comparisons below would pass on an untouched drawing and prove
        // nothing.
        ASSERT_GT(culler.cut(), 0) << c.what;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const SDL_Rect one{x, y, 1, 1};
                const auto before = CountCoveredPixels(whole.data(), wholeIndices.data(),
                                                       static_cast<int>(wholeIndices.size()), one);
                const auto after =
                    CountCoveredPixels(f.vertices.data() + cut.firstVertex,
                                       f.indices.data() + cut.firstIndex, cut.indexCount, one);
                bool hidden = false;
                for (const Box& b : boxes)
                    hidden = hidden || (x + 0.5f > b.x0 && x + 0.5f < b.x1 && y + 0.5f > b.y0 &&
                                        y + 0.5f < b.y1);
                // Where the uncut shape draws nothing, before is 0, so this also catches pieces
                // that spill over its outline, such as one that bridges the crown's notches.
                ASSERT_LE(after, before) << c.what << " at " << x << "," << y;
                if (!hidden) {
                    ASSERT_EQ(after, before) << c.what << " at " << x << "," << y;
                }
            }
    }
}

SurfacePtr Drawing(int w, int h, const std::function<Uint8(int, int)>& alpha) {
    SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                (static_cast<Uint32>(alpha(x, y)) << 24) | 0x336699u;
    return s;
}

TEST(OpaqueInteriors, FindOnlyFullyOpaquePixelsAndReachTheEdgesOfClampedPanels) {
    struct Case {
        const char* what;
        int w, h;
        std::function<Uint8(int, int)> alpha;
        bool clamped;
        int rects;        // how many found
        double at_least;  // of the opaque pixels, covered by them together
        bool spansWidth;  // one of them runs from the left edge to the right
    } cases[] = {
        {"a disc", 64, 64,
         [](int x, int y) {
             // Solid up to a radius of 28, then a half-clear rim up to 30 that no rectangle may
             // touch. The largest rectangle in a circle is a square with 2 / π, about 64 %, of its
             // area, so the 75 % asked for needs both rectangles.
             const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
             return static_cast<Uint8>(d < 28 ? 255 : d < 30 ? 128 : 0);
         },
         false, 2, 0.75, false},
        {"a panel with rounded top corners", 120, 60,
         [](int x, int y) {
             // Each column is measured from the nearest point between the two corner centres.
             // Pixel 0,0 is about 13.4 from 10,10 and stays clear; pixel 60,0 is 9.5 below its own
             // centre line and is opaque. From row 10 down the panel is solid from side to side.
             const double cx = std::clamp(x + 0.5, 10.0, 110.0);
             return static_cast<Uint8>(y >= 10 || std::hypot(x + 0.5 - cx, y + 0.5 - 10) < 10 ? 255
                                                                                              : 0);
         },
         true, 2, 0.9, true},
        {"soft all over", 32, 32, [](int, int) { return Uint8{254}; }, false, 0, 0, false},
        {"too thin to matter", 64, 2, [](int, int) { return Uint8{255}; }, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SurfacePtr s = Drawing(c.w, c.h, c.alpha);
        SDL_Rect rects[2];
        const int n = Ostmere::App::OpaqueInteriors(s.get(), c.clamped, rects);
        // An assertion that ends the test, because n bounds the reads of rects below and the array
        // has room for two.
        ASSERT_EQ(n, c.rects) << c.what;
        long long opaque = 0, inside = 0;
        bool spans = false;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                bool in = false;
                for (int i = 0; i < n; ++i) {
                    const SDL_Point p{x, y};
                    in = in || SDL_PointInRect(&p, &rects[i]);
                }
                if (c.alpha(x, y) == 255) ++opaque;
                // A pixel that lies in both rectangles is counted once, so an overlap cannot
                // inflate the covered share.
                if (in) {
                    ++inside;
                    EXPECT_EQ(c.alpha(x, y), 255) << c.what << " at " << x << "," << y;
                }
            }
        for (int i = 0; i < n; ++i)
            spans = spans || (rects[i].x == 0 && rects[i].w == c.w);
        if (n > 0) {
            EXPECT_GE(static_cast<double>(inside), c.at_least * opaque) << c.what;
        }
        EXPECT_EQ(spans, c.spansWidth) << c.what;
    }
}

// Pixels of a software-rendered frame of textured quads, kept and culled at its end or not.
std::vector<Uint32> Render(bool cull, std::int64_t& covered) {
    constexpr int kSide = 160;
    SurfacePtr target{
        SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888)};
    // Draws straight into the target surface, so the finished frame can be read from its memory
    // without a window.
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
    std::vector<Uint32> pixels;
    {
        // Even all over: the software renderer samples a cut triangle a little differently from
        // a whole quad, and only what is drawn where (or twice) is looked at here.
        SurfacePtr soft = Drawing(8, 8, [](int, int) { return Uint8{100}; });
        SurfacePtr solid = Drawing(8, 8, [](int, int) { return Uint8{255}; });
        TexturePtr a = Ostmere::App::MakeTexture(sdl, soft.get());
        TexturePtr b = Ostmere::App::MakeTexture(sdl, solid.get());
        Ostmere::App::GeometryBatch batch(sdl);
        batch.Cull(cull);
        batch.CountCoverage(true);
        SDL_SetRenderDrawColor(sdl, 10, 20, 30, 255);
        SDL_RenderClear(sdl);
        batch.BeginFrame();
        const SDL_Color white{255, 255, 255, 255};
        batch.Rect(a.get(), {0, 0, 160, 160}, 0, 0, 1, 1, white);
        // No HidesBehind is called for this quad, so the soft one beneath it is kept although the
        // tint is opaque: only announced boxes hide.
        batch.Rect(b.get(), {8, 8, 136, 136}, 0, 0, 1, 1, {200, 90, 40, 255});  // tinted, opaque
        const Ostmere::App::Occluder top = QuadOf({0, 0, 160, 80});
        batch.HidesBehind(top.corners);
        batch.Rect(b.get(), {0, 0, 160, 80}, 0, 0, 1, 1, white);
        batch.Rect(a.get(), {16, 16, 48, 48}, 0, 0, 1, 1, white);  // over it: must stay
        // Announced just before the quad it belongs to. The occluder is given by two corners and
        // the quad by its corner and size, so 0,80 to 160,160 here and {0, 80, 160, 80} there are
        // the same band.
        const Ostmere::App::Occluder bottom = QuadOf({0, 80, 160, 160});
        batch.HidesBehind(bottom.corners);
        batch.Rect(b.get(), {0, 80, 160, 80}, 0, 0, 1, 1, {255, 255, 255, 128});  // see-through
        batch.EndFrame({0, 0, kSide, kSide});
        // SDL queues its drawing commands; this call flushes them, so the surface is read only
        // afterwards.
        SDL_RenderPresent(sdl);
        covered = batch.covered().total();
        const auto* p = static_cast<const Uint32*>(target->pixels);
        // Copies the frame in one run, which relies on rows without padding: 160 pixels of four
        // bytes fill the whole pitch.
        pixels.assign(p, p + kSide * kSide);
    }
    // The block above has ended, so the textures and the batch that use this renderer are already
    // gone. The target surface outlives it and is freed on return.
    SDL_DestroyRenderer(sdl);
    return pixels;
}

TEST(OcclusionCuller, AFrameLooksTheSameWithTheHiddenLeftOut) {
    // The saving to expect is 22592 pixels. The opaque band ends at y = 80, so the full-size soft
    // quad loses 160 × 80 = 12800, and the tinted one, which starts at y = 8, loses 136 × 72 =
    // 9792.
    std::int64_t culledCover = 0, fullCover = 0;
    const std::vector<Uint32> culled = Render(true, culledCover);
    const std::vector<Uint32> full = Render(false, fullCover);
    ASSERT_EQ(culled.size(), full.size());
    // Colour only: the target's own alpha is never shown, and the software renderer rounds it
    // differently for a cut triangle.
    int differ = 0;
    for (std::size_t i = 0; i < full.size(); ++i)
        differ += (culled[i] & 0xffffffu) != (full[i] & 0xffffffu);
    EXPECT_EQ(differ, 0);
    // The first soft quad and the tinted one lose what the opaque band hides; the half-alpha
    // band hides nothing.
    EXPECT_EQ(fullCover - culledCover, 160 * 80 + 136 * 72);
}

}  // namespace
