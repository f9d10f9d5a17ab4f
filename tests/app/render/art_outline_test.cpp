/*
 * Checks that TightOutline puts a polygon round the covered pixels of a picture that is close
 * enough to be worth drawing, yet cuts nothing off. Drawing paints a shape from a yes-or-no
 * function, Inside tests the corners of each covered pixel's square against the outline, and Area
 * limits how much emptiness is left. Outline points run from 0 to 1 across the picture, so pixel
 * positions are divided by its size first.
 */
#include "app/render/art_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/render/sdl_handles.h"

namespace {

using Ostmere::App::ArtOutline;
using Ostmere::App::SurfacePtr;
using Ostmere::App::TightOutline;

SurfacePtr Drawing(int w, int h, const std::function<bool(int, int)>& covered) {
    SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    // The pitch is in bytes and a pixel takes four, hence the division by 4 in the index.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                covered(x, y) ? 0x01ffffffu : 0x00ffffffu;  // the faintest alpha still counts
    return s;
}

// Inside or on the edge of a convex polygon given in either winding, give or take the rounding of
// its corners to float (a millionth of the drawing, far below the margin's pixel).
bool Inside(const ArtOutline& o, double x, double y) {
    int sign = 0;
    for (int i = 0; i < o.count; ++i) {
        const auto a = o.points[i], b = o.points[(i + 1) % o.count];
        // The cross product's sign tells on which side of the edge the point lies; inside a convex
        // polygon it is the same for all edges. For the edge 0,0 to 1,0 and the point 0.5,0.5 it
        // is +0.5.
        const double c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        if (std::fabs(c) < 1e-6) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

double Area(const ArtOutline& o) {
    double a = 0;
    for (int i = 0; i < o.count; ++i) {
        const auto u = o.points[i], v = o.points[(i + 1) % o.count];
        // The shoelace sum is twice the signed area: the unit square gives 2 or -2 by its winding,
        // and so an area of 1, the whole picture.
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

TEST(ArtOutline, HoldsEveryCoveredPixelWithItsMarginAndLeavesOutTheEmptyCorners) {
    struct Case {
        const char* what;
        int w, h;
        std::function<bool(int, int)> covered;
        double at_most;  // of the whole drawing's area
    } cases[] = {
        {"a disc", 64, 64, [](int x, int y) { return std::hypot(x + 0.5 - 32, y + 0.5 - 32) < 30; },
         0.85},
        {"a flat oval off centre", 96, 40,
         [](int x, int y) {
             return std::pow((x + 0.5 - 40) / 38, 2) + std::pow((y + 0.5 - 24) / 14, 2) < 1;
         },
         0.6},
        {"a diagonal bar", 50, 50, [](int x, int y) { return std::abs(x - y) < 6; }, 0.6},
        {"a triangle touching three edges", 40, 30,
         [](int x, int y) { return x >= y * 40 / 30 / 2 && x < 40 - y * 40 / 30 / 2; }, 0.8},
    };
    for (const Case& c : cases) {
        SurfacePtr s = Drawing(c.w, c.h, c.covered);
        const ArtOutline o = TightOutline(s.get());
        ASSERT_GE(o.count, 3) << c.what;
        ASSERT_LE(o.count, Ostmere::App::kMaxOutlinePoints) << c.what;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                if (!c.covered(x, y)) continue;
                // The pixel and a pixel of margin round it, as far as the drawing reaches.
                const double x0 = std::max(0, x - 1), x1 = std::min(c.w, x + 2);
                const double y0 = std::max(0, y - 1), y1 = std::min(c.h, y + 2);
                // Pixel x spans x to x + 1, so its margin reaches from x - 1 to x + 2. A convex
                // outline that holds the four corners of this square holds all of it.
                for (double px : {x0, x1})
                    for (double py : {y0, y1})
                        ASSERT_TRUE(Inside(o, px / c.w, py / c.h))
                            << c.what << ": pixel " << x << "," << y << " sticks out";
            }
        // The disc alone takes π × 30² / 64², about 0.69 of its picture; the limit of 0.85 leaves
        // room for the margin and the polygon's corners.
        EXPECT_LE(Area(o), c.at_most) << c.what;
    }
}

TEST(ArtOutline, NoOutlineWhereItWouldSaveLittleOrThereIsNothing) {
    SurfacePtr empty = Drawing(16, 16, [](int, int) { return false; });
    EXPECT_EQ(TightOutline(empty.get()).count, 0);
    // Covers x 3 to 11 and y 3 to 15, a plain box with no empty corners to cut off. The answer is
    // no outline, although the box fills only 117 of 256 pixels.
    SurfacePtr box = Drawing(16, 16, [](int x, int y) { return x > 2 && y > 2 && x < 12; });
    EXPECT_EQ(TightOutline(box.get()).count, 0);
}

}  // namespace
