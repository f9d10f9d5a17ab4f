/*
 * Checks how a reference canvas is fitted into a window and how points map between the two. Fit
 * scales the canvas evenly to the largest size that fits and centres it, leaving bars on the spare
 * axis. The area is in drawable pixels while clicks are in window points, so the high-DPI cases
 * give the two different sizes.
 */
#include "engine/render/viewport.h"

#include <gtest/gtest.h>

#include "support/test_canvas.h"

namespace {

using Engine::Vec2;
using Engine::Viewport;

struct FitCase {
    const char* name;
    int windowW, windowH, drawableW, drawableH;
    Engine::Rect area;  // expected canvas placement in drawable pixels
    Vec2 windowPoint;   // a click in window points ...
    Vec2 reference;     // ... lands here on the reference canvas
    // Last, so that cases on the usual portrait canvas can leave it out.
    Vec2 page = TestSupport::kTestCanvas;
};

TEST(Viewport, FitsTheCanvasAndMapsPointsBothWays) {
    const FitCase cases[] = {
        {"exact half size", 540, 960, 540, 960, {0, 0, 540, 960}, {270, 480}, {540, 960}},
        {"wide: bars at the sides",
         1920,
         1080,
         1920,
         1080,
         {656.25f, 0, 607.5f, 1080},
         {656.25f, 0},
         {0, 0}},
        {"tall: bars above and below",
         540,
         1200,
         540,
         1200,
         {0, 120, 540, 960},
         {540, 1080},
         {1080, 1920}},
        {"high-DPI: drawable twice the window",
         540,
         960,
         1080,
         1920,
         {0, 0, 1080, 1920},
         {135, 240},
         {270, 480}},
        {"high-DPI and wide",
         1000,
         500,
         2000,
         1000,
         {718.75f, 0, 562.5f, 1000},
         {500, 250},
         {540, 960}},
        {"minimised: no drawable", 540, 960, 0, 0, {0, 0, 540, 960}, {54, 96}, {108, 192}},
        {"a landscape page fills a landscape window",
         1920,
         1080,
         1920,
         1080,
         {0, 0, 1920, 1080},
         {960, 540},
         {960, 540},
         {1920, 1080}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // For the wide case the height limits the scale: 1080 / 1920 = 0.5625, so the width is
        // 1080 * 0.5625 = 607.5 and each bar is (1920 - 607.5) / 2 = 656.25. With no drawable, the
        // window size is used instead.
        Viewport v = Viewport::Fit(c.page, c.windowW, c.windowH, c.drawableW, c.drawableH);
        EXPECT_NEAR(v.area.x, c.area.x, 0.01f);
        EXPECT_NEAR(v.area.y, c.area.y, 0.01f);
        EXPECT_NEAR(v.area.w, c.area.w, 0.01f);
        EXPECT_NEAR(v.area.h, c.area.h, 0.01f);
        Vec2 r = v.WindowToReference(c.windowPoint);
        EXPECT_NEAR(r.x, c.reference.x, 0.01f);
        EXPECT_NEAR(r.y, c.reference.y, 0.01f);
        // Starts from the computed point, so this checks that the two mappings undo each other.
        Vec2 back = v.ReferenceToWindow(r);
        EXPECT_NEAR(back.x, c.windowPoint.x, 0.01f);
        EXPECT_NEAR(back.y, c.windowPoint.y, 0.01f);
    }
}

TEST(Viewport, ClicksOnTheBarsFallOutsideTheCanvas) {
    Viewport v = Viewport::Fit(TestSupport::kTestCanvas, 1920, 1080);
    // Results are not clamped to the canvas: (10 - 656.25) / 0.5625 is about -1149, and x = 1900
    // gives about 2211, beyond 1080.
    Vec2 left = v.WindowToReference({10, 500});
    Vec2 right = v.WindowToReference({1900, 500});
    EXPECT_LT(left.x, 0);
    EXPECT_GT(right.x, TestSupport::kTestCanvas.x);
}

TEST(Viewport, ZeroSizedWindowDoesNotDivideByZero) {
    // The scale has to stay above zero even here, since mapping to the reference divides by it.
    Viewport v = Viewport::Fit(TestSupport::kTestCanvas, 0, 0, 0, 0);
    Vec2 r = v.WindowToReference({0, 0});
    EXPECT_TRUE(std::isfinite(r.x));
    EXPECT_TRUE(std::isfinite(r.y));
    EXPECT_GT(v.scale, 0);
}

}  // namespace
