// Texts drawn a glyph at a time with the real renderer under SDL's offscreen driver: changing
// numbers reuse their glyphs, drawn runs are as wide as the layout measured them, and broken
// UTF-8 neither crashes nor swallows the rest of a text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/bench/alloc_counter.h"
#include "app/render/renderer.h"
#include "app/render/ttf_text_layout.h"
#include "app/sdl/front_end.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/test_canvas.h"

namespace {

using Ostmere::App::ColorRun;
using Ostmere::App::FrontEnd;
using Ostmere::App::GlyphImage;
using Ostmere::App::NextCodePoint;

class TextDrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        fe = FrontEnd::CreateHeadless(540, 960, error);
        ASSERT_TRUE(fe) << error;
        ASSERT_NE(fe->renderer().layout(), nullptr) << "the fonts are missing";
        auto& cam = rt.CreateObject("Main Camera").AddComponent<Engine::Camera>();
        cam.backgroundColor = Engine::Color(0, 0, 0, 1);
    }
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions o;
        o.referenceCanvas = TestSupport::kTestCanvas;
        o.quietLog = true;
        o.resourceRoot = OSTMERE_SOURCE_ROOT;
        return o;
    }
    // A one-line interface text, left-aligned in a wide box across the middle of the canvas.
    Engine::Text& Label(const std::string& s, float fontSize, bool bold) {
        if (!canvas) {
            canvas = &rt.CreateObject("Canvas");
            canvas->AddComponent<Engine::Canvas>();
        }
        auto& go = rt.CreateObject("label", canvas);
        Engine::RectOf(go).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 200}, {0, 0});
        auto& t = go.AddComponent<Engine::Text>();
        t.text = s;
        t.fontSize = fontSize;
        t.bold = bold;
        t.wrap = false;
        t.alignment = Engine::TextAnchor::MiddleLeft;
        return t;
    }
    // Drawable columns with bright ink in the rows y0..y1.
    std::vector<bool> InkColumns(int y0, int y1) {
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(fe->ReadPixels(px, w, h));
        std::vector<bool> ink(static_cast<std::size_t>(w), false);
        for (int y = y0; y <= y1 && y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((px[static_cast<std::size_t>(y * w + x)] & 0xff) > 128)
                    ink[static_cast<std::size_t>(x)] = true;
        return ink;
    }

    Engine::Runtime rt{Options()};
    std::unique_ptr<FrontEnd> fe;
    Engine::GameObject* canvas = nullptr;
};

TEST(NextCodePoint, DecodesUtf8AndReplacesEachBrokenByte) {
    struct Case {
        const char* name;
        std::string in;
        std::vector<char32_t> out;
    };
    const char32_t R = 0xFFFD;
    const std::vector<Case> cases = {
        {"ascii", "a1/", {'a', '1', '/'}},
        {"two, three and four bytes",
         "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
         {0xE9, 0x20AC, 0x1F600}},
        {"stray continuation byte",
         "a\x80"
         "b",
         {'a', R, 'b'}},
        {"invalid lead bytes", "\xff\xfe", {R, R}},
        {"truncated at the end", "ab\xe2\x82", {'a', 'b', R, R}},
        {"interrupted by ascii", "\xe2x", {R, 'x'}},
        {"overlong slash", "\xc0\xaf", {R, R}},
        {"surrogate", "\xed\xa0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", {R, R, R, R}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        for (std::size_t i = 0; i < c.in.size();)
            got.push_back(NextCodePoint(c.in, i));
        EXPECT_EQ(got, c.out) << c.name;
    }
}

TEST_F(TextDrawingTest, ChangingNumbersDrawFromGlyphsAlreadySeen) {
    auto& r = fe->renderer();
    auto& hud = Label("0123456789/", 60, true);
    hud.outlineWidth = 4;
    std::vector<ColorRun> runs(1);
    runs[0].text.reserve(64);
    runs[0].color = Engine::Color::White();
    auto drawRuns = [&](const std::string& s) {
        runs[0].text.assign(s);
        r.DrawTextRuns(runs, {270, 300}, 40, true, Engine::Color(0, 0, 0, 1), 0.08f, 1);
        r.batch().Flush();
    };
    // Warm-up: every digit once, outlined and plain, in the world text and interface paths.
    drawRuns("0123456789/");
    rt.Step();
    fe->Draw(rt);
    const int warm = r.texts().rasterisations();
    const std::size_t glyphs = r.texts().size();
    EXPECT_GT(warm, 0);

    std::size_t allocations = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string value = fmt::format("{}/9999999", (i * 7919 + 13) % 10000000);
        const std::size_t before = Ostmere::Bench::HeapAllocations();
        drawRuns(value);
        allocations += Ostmere::Bench::HeapAllocations() - before;
        hud.text = value;
        rt.Step();
        fe->Draw(rt);
    }
    EXPECT_EQ(r.texts().rasterisations(), warm);
    EXPECT_EQ(r.texts().size(), glyphs);
    EXPECT_EQ(allocations, 0u) << "drawing a text of glyphs seen before allocates";
}

TEST_F(TextDrawingTest, DrawnRunsAreAsWideAsTheLayoutMeasuredThem) {
    // Bars mark where the run starts and ends: the distance between their left edges is the
    // drawn advance of everything before the second bar, which the layout measured.
    const std::vector<std::string> texts = {
        "Antidisestablishmentarianism",
        "1234567890/9876543210",
        "Wave 12: To AVAV Wa",
    };
    for (bool bold : {false, true})
        for (const std::string& s : texts) {
            SCOPED_TRACE(fmt::format("{} bold={}", s, bold));
            auto& t = Label("|" + s + "|", 56, bold);
            rt.Step();
            fe->Draw(rt);
            std::vector<bool> ink = InkColumns(470, 490);
            int first = -1, last = -1;
            for (int x = 0; x < static_cast<int>(ink.size()); ++x)
                if (ink[static_cast<std::size_t>(x)]) {
                    if (first < 0) first = x;
                    if (x > 0 && !ink[static_cast<std::size_t>(x - 1)]) last = x;
                }
            ASSERT_GE(first, 0);
            // Canvas pixels are half a drawable pixel in a 540 px wide window.
            const float expected = fe->renderer().layout()->Advance("|" + s, 56, bold) * 0.5f;
            EXPECT_NEAR(static_cast<float>(last - first), expected, 1.5f);
            // And the layout measures what SDL_ttf measures for the whole string.
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(fe->renderer().fonts().Metrics(bold), s.c_str(), &w, &h), 0);
            EXPECT_NEAR(fe->renderer().layout()->Advance(s, 2048, bold), w, 2048 * 0.02f);
            t.gameObject().SetActive(false);
        }
}

TEST_F(TextDrawingTest, MultiByteAndBrokenUtf8DrawWithoutCrashing) {
    const std::vector<std::string> texts = {
        "\xe2\x82\xac 5 \xe2\x80\x94 \xc3\xa9t\xc3\xa9 \xe2\x9c\x93",  // € 5 — été ✓
        "\xf0\x9f\x98\x80 \xe6\x97\xa5\xe6\x9c\xac",                   // an emoji, CJK
        "ok\xff\xfe\x80ok",
        "cut \xe2\x82",
        std::string("nul\0inside", 10),
        "\xed\xa0\x80\xc0\xaf",
    };
    auto& r = fe->renderer();
    for (const std::string& s : texts) {
        SCOPED_TRACE(s);
        auto& t = Label(s, 48, false);
        t.outlineWidth = 3;
        std::vector<ColorRun> runs{{s, Engine::Color::White()}};
        r.DrawTextRuns(runs, {270, 200}, 30, false, Engine::Color(0, 0, 0, 1), 0.08f, 1);
        rt.Step();
        fe->Draw(rt);
        std::vector<bool> ink = InkColumns(440, 520);
        EXPECT_NE(std::find(ink.begin(), ink.end(), true), ink.end()) << "nothing drawn";
        t.gameObject().SetActive(false);
    }
}

TEST_F(TextDrawingTest, FullGlyphPagesAreReusedWithoutDroppingGlyphsInUse) {
    auto& texts = fe->renderer().texts();
    auto none = [](const GlyphImage&, float) {};
    // Huge glyphs fill pages fast; the hot text is drawn every frame throughout.
    texts.ForEachGlyph("42", 512, true, 0, 0, none);
    texts.EndFrame();
    const int hot = texts.rasterisations();
    int drawn = 0;
    for (char32_t cp = 'A'; cp <= 'Z'; ++cp)
        for (bool bold : {false, true}) {
            std::string one(1, static_cast<char>(cp));
            texts.ForEachGlyph(one, 500, bold, 0, 0, [&](const GlyphImage& g, float) {
                EXPECT_NE(g.texture, nullptr);
                ++drawn;
            });
            texts.ForEachGlyph("42", 512, true, 0, 0, none);
            texts.EndFrame();
        }
    EXPECT_EQ(drawn, 52) << "a glyph found no room";
    EXPECT_LE(texts.pages(), Ostmere::App::GlyphCache::kMaxPages);
    EXPECT_EQ(texts.rasterisations(), hot + 52) << "the hot text was rasterised again";
}

}  // namespace

namespace {

// Without the display face every bold text falls back to DejaVu Sans Bold, and nothing fails.
TEST(FontFilesTest, AMissingDisplayFaceFallsBackToDejaVuBold) {
    const Ostmere::App::FontFiles f = Ostmere::App::FindFontFiles(
        {.pattern = "", .fileName = "NoSuchFace-Bold", .path = "/nonexistent/NoSuchFace-Bold.ttf"});
    EXPECT_TRUE(f.error.empty()) << f.error;
    EXPECT_FALSE(f.boldIsDisplay);
    EXPECT_NE(f.bold.find("DejaVuSans-Bold"), std::string::npos) << f.bold;
}

}  // namespace
