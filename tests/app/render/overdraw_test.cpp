/*
 * Checks pixel coverage counting in two stages: first CountCoveredPixels on hand-made indexed
 * triangles, then the totals a GeometryBatch gathers while it draws quads through a software
 * renderer. The direct checks compare counts with areas worked out by hand, with fractional edges,
 * clips and shared edges among them. The batch check depends on order: counting is switched on
 * before the first quad, and totals are read after a flush.
 */
#include "app/render/overdraw_counter.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/render/geometry_batch.h"
#include "app/render/sdl_handles.h"

namespace {

using Ostmere::App::CountCoveredPixels;

struct Quad {
    float x0, y0, x1, y1;
};

// Two triangles a quad, split along the diagonal the way the geometry batch splits them.
std::int64_t Covered(const std::vector<Quad>& quads, SDL_Rect clip) {
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (const Quad& q : quads) {
        // Taken before the four corners are pushed, so a second quad starts at 4 and its indices
        // become 4, 5, 6, 4, 6, 7.
        const int base = static_cast<int>(v.size());
        for (SDL_FPoint p : {SDL_FPoint{q.x0, q.y0}, SDL_FPoint{q.x1, q.y0}, SDL_FPoint{q.x1, q.y1},
                             SDL_FPoint{q.x0, q.y1}})
            v.push_back({p, {255, 255, 255, 255}, {0, 0}});
        // Corners 0 and 2 end the diagonal that both triangles share; a pixel centre on it must go
        // to just one of them.
        for (int i : {0, 1, 2, 0, 2, 3})
            idx.push_back(base + i);
    }
    return CountCoveredPixels(v.data(), idx.data(), static_cast<int>(idx.size()), clip);
}

TEST(OverdrawCounter, CountsEachPixelCentreOncePerQuadAndOverlapsTwice) {
    const SDL_Rect screen{0, 0, 64, 64};
    // Expected counts go by pixel centres at n + 0.5. In the half pixel case, x from 0.4 to 10.4
    // holds the centres 0.5 to 9.5, ten columns, and y from 0.4 to 10.6 holds 0.5 to 10.5, eleven
    // rows, giving 110.
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        SDL_Rect clip;
        std::int64_t pixels;
    } cases[] = {
        {"one quad on pixel edges", {{2, 3, 12, 8}}, screen, 50},
        {"two overlapping quads count their overlap twice",
         {{0, 0, 10, 10}, {5, 5, 15, 15}},
         screen,
         200},
        {"half pixels: only centres inside count", {{0.4f, 0.4f, 10.4f, 10.6f}}, screen, 110},
        {"a quad thinner than a pixel between centres covers none",
         {{3.6f, 0, 4.4f, 9}},
         screen,
         0},
        {"clipped to the rectangle", {{4, 4, 12, 12}}, {0, 0, 8, 8}, 16},
        {"clip away from the origin", {{0, 0, 20, 20}}, {5, 6, 3, 4}, 12},
        {"wholly outside the clip", {{30, 30, 40, 40}}, {0, 0, 8, 8}, 0},
        {"off the top-left of the screen", {{-5, -5, 5, 5}}, screen, 25},
        {"zero width", {{4, 4, 4, 20}}, screen, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Covered(c.quads, c.clip), c.pixels) << c.what;
}

TEST(OverdrawCounter, AFanOfTrianglesSharingEdgesCountsItsPixelsOnce) {
    // A square split into four triangles about a centre off the pixel grid: the shared edges are
    // sloped, so a gap or a double count along them shows at once.
    const SDL_FPoint centre{7.3f, 4.9f};
    const SDL_FPoint rim[] = {{0, 0}, {16, 0}, {16, 12}, {0, 12}};
    std::vector<SDL_Vertex> v{{centre, {255, 255, 255, 255}, {0, 0}}};
    for (SDL_FPoint p : rim)
        v.push_back({p, {255, 255, 255, 255}, {0, 0}});
    // Vertex 0 is the centre and 1 to 4 the rim; the last triangle returns to vertex 1 to close
    // the fan.
    const int idx[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    EXPECT_EQ(CountCoveredPixels(v.data(), idx, 12, {0, 0, 64, 64}), 16 * 12);
    // The same triangles wound the other way round cover the same pixels.
    const int reversed[] = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4};
    EXPECT_EQ(CountCoveredPixels(v.data(), reversed, 12, {0, 0, 64, 64}), 16 * 12);
}

TEST(OverdrawCounter, TheBatchSplitsBlendedFromCopiedByTextureAndHonoursTheClip) {
    Ostmere::App::SurfacePtr surface{
        SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
    ASSERT_TRUE(surface);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    ASSERT_NE(sdl, nullptr);
    {
        // The enclosing block ends before SDL_DestroyRenderer, so the texture handles are released
        // while their renderer still exists.
        Ostmere::App::TexturePtr blended{
            SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4)};
        Ostmere::App::TexturePtr copied{
            SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4)};
        ASSERT_TRUE(blended && copied);
        SDL_SetTextureBlendMode(blended.get(), SDL_BLENDMODE_BLEND);
        Ostmere::App::GeometryBatch batch(sdl);
        batch.SetBlending(copied.get(), false);
        batch.CountCoverage(true);
        const SDL_Color white{255, 255, 255, 255};
        batch.Rect(copied.get(), {0, 0, 64, 64}, 0, 0, 1, 1, white);
        batch.Rect(blended.get(), {10, 10, 10, 10}, 0, 0, 1, 1, white);
        const SDL_Rect clip{0, 0, 15, 64};
        batch.SetClip(&clip);  // sends both quads unclipped first
        // The same quad under a clip ending at x = 15: columns 10 to 14 over ten rows add 50 to
        // the earlier 100.
        batch.Rect(blended.get(), {10, 10, 10, 10}, 0, 0, 1, 1, white);
        batch.SetClip(nullptr);
        batch.Flush();
        EXPECT_EQ(batch.covered().copied, 64 * 64);
        EXPECT_EQ(batch.covered().blended, 100 + 50);
        batch.ResetStats();
        EXPECT_EQ(batch.covered().total(), 0);
        batch.CountCoverage(false);
        batch.Rect(copied.get(), {0, 0, 64, 64}, 0, 0, 1, 1, white);
        batch.Flush();
        EXPECT_EQ(batch.covered().total(), 0) << "counted while switched off";
    }
    SDL_DestroyRenderer(sdl);
}

}  // namespace
