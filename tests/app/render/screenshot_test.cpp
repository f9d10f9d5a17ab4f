// Draws small scenes with the real renderer under SDL's offscreen driver and reads the pixels back.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>

#include "app/render/renderer.h"
#include "app/sdl/front_end.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/test_canvas.h"

namespace {

using Ostmere::App::FrontEnd;

// Gives each test a 540 × 960 headless front end and a runtime with a camera whose background,
// 0x203040, is the colour the pixel checks read as nothing drawn. Tests build objects, call
// rt.Step(), then fe->Draw(rt), then Pixel(), which reads what the last draw left. Two canvas
// units make a pixel and a world unit makes 96, with both origins at pixel (270, 480).
class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL picks its driver when the video subsystem starts, so this has to be set before the
        // front end is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        fe = FrontEnd::CreateHeadless(540, 960, error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use fe
        // without checking it.
        ASSERT_TRUE(fe) << error;
        auto& cam = rt.CreateObject("Main Camera").AddComponent<Engine::Camera>();
        cam.backgroundColor = Engine::Color::FromRgb(0x203040);
    }
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions o;
        o.referenceCanvas = TestSupport::kTestCanvas;
        o.quietLog = true;
        o.resourceRoot = OSTMERE_SOURCE_ROOT;
        return o;
    }
    Engine::GameObject& Sprite(const char* key, Engine::Vec3 at, float rotation = 0) {
        auto& go = rt.CreateObject(key);
        go.transform().SetPosition(at);
        go.transform().SetLocalEulerAngles({0, 0, rotation});
        go.AddComponent<Engine::SpriteRenderer>().sprite = key;
        return go;
    }
    Engine::GameObject& Canvas() {
        auto& go = rt.CreateObject("Canvas");
        go.AddComponent<Engine::Canvas>();
        return go;
    }
    // Places the element from its parent's centre, with y up: {0, -600} on the canvas lands 300
    // pixels below the window centre, at y = 780.
    Engine::GameObject& Element(Engine::GameObject& parent, Engine::Vec2 pos, Engine::Vec2 size) {
        auto& go = rt.CreateObject("el", &parent);
        Engine::RectOf(go).Place({0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
        return go;
    }
    // RGBA of one drawable pixel.
    SDL_Color Pixel(int x, int y) {
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(fe->ReadPixels(px, w, h));
        std::uint32_t v = px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                             static_cast<std::size_t>(x)];
        // Red sits in the lowest byte and alpha in the highest: 0xff403020 unpacks to r 0x20, g
        // 0x30, b 0x40, the background.
        return {static_cast<Uint8>(v & 0xff), static_cast<Uint8>((v >> 8) & 0xff),
                static_cast<Uint8>((v >> 16) & 0xff), static_cast<Uint8>(v >> 24)};
    }

    // Declared before fe, so on teardown the front end is destroyed first, while the runtime still
    // exists.
    Engine::Runtime rt{Options()};
    std::unique_ptr<FrontEnd> fe;
};

TEST_F(ScreenshotTest, SmallSceneWritesAPngOfTheWindowSizeThatShowsSomething) {
    Sprite("Tower_Lv1", {-1, 2, 0}, 30);
    Sprite("Tower_Lv5", {1, 2, 0});
    Sprite("NoSuchArt", {0, -2, 0});  // a placeholder, not a crash
    rt.CreateObject("label").AddComponent<Engine::WorldText>().text = "123";
    auto& canvas = Canvas();
    auto& bar = Element(canvas, {0, -600}, {800, 100});
    auto& img = bar.AddComponent<Engine::Image>();
    img.type = Engine::Image::Type::Filled;
    img.fillAmount = 0.5f;
    img.color = Engine::Color(1, 0, 0);
    auto& title = Element(canvas, {0, 700}, {900, 200});
    auto& text = title.AddComponent<Engine::Text>();
    text.text = "Wave <color=#ffd000>12</color>";
    text.fontSize = 90;
    text.alignment = Engine::TextAnchor::MiddleCenter;
    rt.Step();

    // The process id keeps test processes running side by side from writing to the same file.
    auto file = std::filesystem::temp_directory_path() /
                ("ostmere_render_test-" + std::to_string(::getpid())) / "shot.png";
    std::filesystem::remove(file);
    ASSERT_EQ(fe->Screenshot(rt, file), "");
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    // RGBA32 fixes the layout at four bytes a pixel in the order red, green, blue, alpha, whatever
    // format the PNG was loaded in, so the loop can step by x * 4. Rows step by pitch because SDL
    // may pad them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < rgba->h; y += 3)
        for (int x = 0; x < rgba->w; x += 3)
            colours.insert(*reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(rgba->pixels) +
                                                             y * rgba->pitch + x * 4));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    EXPECT_GT(colours.size(), 50u) << "sprites, text and bar should give many colours";

    // The bar (x 70..470, y 755..805 in the 540 × 960 window) is filled from the left to half.
    fe->Draw(rt);
    SDL_Color filled = Pixel(120, 780), empty = Pixel(420, 780);
    EXPECT_GT(filled.r, 240);
    EXPECT_LT(filled.g, 20);
    EXPECT_EQ(empty.r, 0x20);
    EXPECT_EQ(empty.b, 0x40);
}

TEST_F(ScreenshotTest, RepeatedFramesReuseRasterisedSpritesAndTexts) {
    for (int i = 0; i < 20; ++i)
        Sprite("Tower_Lv3", {-2.0f + 0.2f * i, 0, 0}, i * 10.0f);
    auto& t = rt.CreateObject("dmg");
    t.AddComponent<Engine::WorldText>().text = "42";
    rt.Step();
    fe->Draw(rt);
    // Both counts are taken after the first frame has rasterised what the scene needs. The later
    // frames are measured against them, so the test relies on counters that run on from frame to
    // frame.
    const int sprites = fe->renderer().art().rasterisations();
    const int texts = fe->renderer().texts().rasterisations();
    for (int i = 0; i < 30; ++i) {
        // A small pulse stays inside one size bucket.
        t.transform().SetLocalScale({1 + 0.003f * i, 1 + 0.003f * i, 1});
        rt.Step();
        fe->Draw(rt);
    }
    EXPECT_EQ(fe->renderer().art().rasterisations(), sprites);
    // The pulse may cross one bucket boundary, which rasterises each of the text's glyph images
    // once more, never again frame after frame.
    EXPECT_LE(fe->renderer().texts().rasterisations(), 2 * texts);
}

TEST_F(ScreenshotTest, ADrainingHealthBarKeepsTheTextureOfItsFullLength) {
    // A world bar's fill shrinks along x only: the drawing's height does not change, so neither
    // does the size it needs, however far it drains.
    auto& fill = Sprite("ui/BarFillRed", {0, 0, 0});
    fill.GetComponent<Engine::SpriteRenderer>()->size = {2.4f, 0.24f};
    rt.Step();
    fe->Draw(rt);
    const int sprites = fe->renderer().art().rasterisations();
    // Runs fifteen frames: the fraction falls from 1 to 0.8 to the power 14, about 0.044, and the
    // next step would be below 0.04. It stops short of zero, so the bar keeps some width
    // throughout.
    for (float left = 1; left > 0.04f; left *= 0.8f) {
        fill.transform().SetLocalScale({left, 1, 1});
        rt.Step();
        fe->Draw(rt);
    }
    EXPECT_EQ(fe->renderer().art().rasterisations(), sprites);
}

// A new or changed backdrop is drawn directly for one frame, composed on the next unchanged frame,
// then copied. Pixel (270, 480), the world origin, is probed on the way, and the direct, composed
// and copied pictures must agree there exactly. The tuples leave out alpha and supply the
// comparison that SDL_Color lacks.
TEST_F(ScreenshotTest, TheBackdropIsComposedOnceAndAgainOnlyWhenItChanges) {
    auto& floor = Sprite("Tower_Lv1", {0, 0, 0});
    auto& floorArt = *floor.GetComponent<Engine::SpriteRenderer>();
    floorArt.sortingOrder = -20;
    floorArt.size = {3, 3};
    // Over it, drawn every frame: it must stay on top of the cached picture.
    auto& front = Sprite("Tower_Lv5", {1.0f, 0, 0});
    rt.Step();
    // Drawn directly the first time; once it holds still for a frame, composed; then copied.
    fe->Draw(rt);
    EXPECT_EQ(fe->renderer().stats().backdropCompositions, 0);
    const SDL_Color plain = Pixel(270, 480);
    // The statistic is per frame, not a running total: the second draw counts 1 and the third
    // drops back to 0.
    for (int expected : {1, 0}) {
        fe->Draw(rt);
        EXPECT_EQ(fe->renderer().stats().backdropCompositions, expected);
        const SDL_Color same = Pixel(270, 480);
        EXPECT_EQ(std::make_tuple(same.r, same.g, same.b),
                  std::make_tuple(plain.r, plain.g, plain.b));
    }

    // Changes pile up: the last drawing is also tinted and moved, so each is compared with the
    // picture just before it. The first draw after a change must show a new colour at once, and
    // the second must compose once without altering it.
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"tinted", [&] { floorArt.color = Engine::Color(0.2f, 1, 0.2f); }},
        {"moved",
         [&] {
             floor.transform().SetPosition({0.4f, 0.3f, 0});
         }},
        {"another drawing", [&] { floorArt.sprite = "Tower_Lv3"; }},
    };
    SDL_Color last = plain;
    for (const Change& c : changes) {
        c.apply();
        rt.Step();
        fe->Draw(rt);
        const SDL_Color now = Pixel(270, 480);
        EXPECT_NE(std::make_tuple(now.r, now.g, now.b), std::make_tuple(last.r, last.g, last.b))
            << c.what << ": the old backdrop still shows";
        fe->Draw(rt);
        EXPECT_EQ(fe->renderer().stats().backdropCompositions, 1) << c.what;
        const SDL_Color composed = Pixel(270, 480);
        EXPECT_EQ(std::make_tuple(composed.r, composed.g, composed.b),
                  std::make_tuple(now.r, now.g, now.b))
            << c.what << ": the composition differs from the direct drawing";
        last = now;
    }
    // The sprite in front still covers the backdrop where it stands.
    front.SetActive(false);
    rt.Step();
    fe->Draw(rt);
    EXPECT_EQ(fe->renderer().stats().backdropCompositions, 0);
    const SDL_Color uncovered = Pixel(270 + 96, 480);
    front.SetActive(true);
    rt.Step();
    fe->Draw(rt);
    const SDL_Color covered = Pixel(270 + 96, 480);
    EXPECT_NE(std::make_tuple(covered.r, covered.g, covered.b),
              std::make_tuple(uncovered.r, uncovered.g, uncovered.b));
}

// Three separate areas share one draw. In window pixels the faded panel covers x 70 to 170, y 130
// to 230; the mask x 220 to 320, y 430 to 530; and the dark layer the full width from y 680 to
// 880.
TEST_F(ScreenshotTest, GroupAlphaMasksAndCutoutShapeWhatIsDrawn) {
    auto& canvas = Canvas();
    // A white panel faded to nothing by its group.
    auto& faded = Element(canvas, {-300, 600}, {200, 200});
    faded.AddComponent<Engine::CanvasGroup>().alpha = 0;
    faded.AddComponent<Engine::Image>();
    // A mask 200 wide holding a 600-wide green child: only the middle shows.
    auto& masked = Element(canvas, {0, 0}, {200, 200});
    masked.AddComponent<Engine::Mask>().showMaskGraphic = false;
    masked.AddComponent<Engine::Image>();
    auto& child = Element(masked, {0, 0}, {600, 100});
    child.AddComponent<Engine::Image>().color = Engine::Color(0, 1, 0);
    // A dark layer over the lower part with a hole in its middle.
    auto& layer = Element(canvas, {0, -600}, {1080, 400});
    auto& cut = layer.AddComponent<Engine::CutoutMask>();
    cut.color = Engine::Color(0, 0, 0, 1);
    auto& hole = Element(layer, {0, 0}, {200, 200});
    cut.AddHole(Engine::RectOf(hole));
    rt.Step();
    fe->Draw(rt);

    EXPECT_EQ(Pixel(120, 180).r, 0x20) << "group alpha 0 hides the panel";
    EXPECT_GT(Pixel(270, 480).g, 240) << "inside the mask";
    EXPECT_EQ(Pixel(270, 480).r, 0) << "the mask's own graphic is hidden";
    EXPECT_EQ(Pixel(130, 480).g, 0x30) << "the child is clipped outside the mask";
    EXPECT_EQ(Pixel(30, 780).b, 0) << "the dark layer covers";
    EXPECT_EQ(Pixel(270, 780).b, 0x40) << "the hole shows the world below";
}

TEST_F(ScreenshotTest, FillMethodsUncoverTheRightPartOfTheImage) {
    using Engine::Image;
    // Each row says which quarters of the image must show. A radial fill starts at its origin and
    // sweeps by its amount: from the bottom, clockwise, 0.75 passes bottom left, top left and top
    // right and stops before bottom right, so only br is false.
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        bool tl, tr, bl, br;  // which quadrants show
    };
    const Case cases[] = {
        {"horizontal from the right", Image::FillMethod::Horizontal, Image::kOriginRight, true,
         0.5f, false, true, false, true},
        {"vertical from the bottom", Image::FillMethod::Vertical, Image::kOriginBottom, true, 0.5f,
         false, false, true, true},
        {"radial from the top, clockwise", Image::FillMethod::Radial360, Image::kOrigin360Top, true,
         0.25f, false, true, false, false},
        {"radial from the top, anticlockwise", Image::FillMethod::Radial360, Image::kOrigin360Top,
         false, 0.25f, true, false, false, false},
        {"radial from the bottom, three quarters", Image::FillMethod::Radial360,
         Image::kOrigin360Bottom, true, 0.75f, true, true, true, false},
    };
    auto& canvas = Canvas();
    auto& el = Element(canvas, {0, 0}, {400, 400});
    auto& img = el.AddComponent<Image>();
    img.sprite = "TowerBox";  // any drawing: the fill cuts its texture, not a plain panel
    img.type = Image::Type::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.amount;
        rt.Step();
        fe->Draw(rt);
        // Quadrant centres of the 200 × 200 window pixels the image covers at (170..370, 380..580).
        auto shown = [&](int x, int y) {
            SDL_Color p = Pixel(x, y);
            return !(p.r == 0x20 && p.g == 0x30 && p.b == 0x40);
        };
        EXPECT_EQ(shown(220, 430), c.tl);
        EXPECT_EQ(shown(320, 430), c.tr);
        EXPECT_EQ(shown(220, 530), c.bl);
        EXPECT_EQ(shown(320, 530), c.br);
    }
}

TEST_F(ScreenshotTest, ParticlesAreDrawnInTheWorld) {
    auto& go = rt.CreateObject("fx");
    auto& ps = go.AddComponent<Engine::ParticleSystem>();
    ps.bursts = {{0, 40}};
    // Zero speed keeps the particles where they are emitted, and equal limits leave no spread in
    // speed, size or colour.
    ps.speedMin = ps.speedMax = 0;
    ps.sizeMin = ps.sizeMax = 1;
    ps.startColorA = ps.startColorB = Engine::Color(1, 1, 0);
    rt.Step();
    fe->Draw(rt);
    SDL_Color centre = Pixel(270, 480);
    // The bounds are loose enough for a little background to mix into the yellow, yet the bare
    // background, 32, 48, 64, would fail on red and on green.
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.b, 100);
}

}  // namespace

// Needs a window wider than the canvas shape, so it makes its own front end instead of using the
// fixture. The canvas keeps its proportions at full height, 700 × 540 / 960 = 393.75 pixels
// across, and the rest must stay black.
TEST(ScreenshotWideWindow, BarsBesideTheCanvasStayBlackAndTheWorldStaysInside) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto fe = FrontEnd::CreateHeadless(1000, 700, error);
    ASSERT_TRUE(fe) << error;
    Engine::RuntimeOptions o;
    o.referenceCanvas = TestSupport::kTestCanvas;
    o.quietLog = true;
    Engine::Runtime rt(o);
    rt.CreateObject("cam").AddComponent<Engine::Camera>().backgroundColor = Engine::Color(0, 0, 1);
    auto& wide = rt.CreateObject("wide");
    wide.AddComponent<Engine::SpriteRenderer>().sprite = "AnyKey";
    wide.GetComponent<Engine::SpriteRenderer>()->size = {40, 1};  // far wider than the canvas
    rt.Step();
    auto file = std::filesystem::temp_directory_path() /
                ("ostmere_render_test-" + std::to_string(::getpid())) / "wide.png";
    ASSERT_EQ(fe->Screenshot(rt, file), "");
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    auto at = [&](int x, int y) {
        return static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    };
    // The canvas is 393.75 wide, centred: bars from 0 to 303 and from 697 to 1000.
    EXPECT_EQ(png->w, 1000);
    // Columns 10 and 290 probe the left bar, 710 and 990 the right, near both edges of each. Row
    // 350 is level with the sprite and row 20 is well above it, so sprite and background are both
    // checked for spilling out.
    for (int x : {10, 290, 710, 990})
        for (int y : {20, 350}) {
            SCOPED_TRACE(x);
            Uint8* p = at(x, y);
            EXPECT_EQ(p[0] + p[1] + p[2], 0);
        }
    EXPECT_EQ(at(500, 20)[2], 255) << "the camera's background inside";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

// An assets folder of its own holding one drawing: key, its size in world units and its rect.
static std::filesystem::path OneDrawingAssets(const char* folder, const char* key, const char* size,
                                              const char* rect) {
    // Set here because both callers ask for their assets before they create a front end.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto assets = std::filesystem::temp_directory_path() / folder;
    std::filesystem::create_directories(assets);
    // The arguments are pasted in as raw text, so size must be a JSON array such as [2,2] and rect
    // a run of SVG attributes. Each stream is a temporary that closes at the end of its statement,
    // so the files are complete before a front end reads them, and a rerun overwrites the old
    // ones.
    std::ofstream(assets / "manifest.json")
        << R"({"sprites":[{"key":")" << key << R"(","file":"art.svg","size":)" << size << "}]}";
    std::ofstream(assets / "art.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" )"
        << R"(viewBox="0 0 100 100"><rect )" << rect << R"( fill="#ff0000"/></svg>)";
    return assets;
}

// World sprites draw only the covered part of their drawing; that part must stay where the whole
// drawing would have put it, flipped and turned alike. The drawing here covers its top-right
// quarter only.
TEST(TrimmedSprite, CoveredPartLandsWhereTheWholeDrawingWouldPutIt) {
    const auto assets = OneDrawingAssets("ostmere_render_trim", "Corner", "[2,2]",
                                         R"(x="50" y="0" width="50" height="50")");
    struct Case {
        const char* name;
        bool flipX, flipY;
        float turn;
        int x, y;  // the quarter that shows red, as -1 / +1 from the centre (y down)
    };
    // Plain expects the top right, (+1, -1). A turn of +90 is anticlockwise and carries that
    // quarter to the top left, (-1, -1).
    const Case cases[] = {
        {"plain", false, false, 0, +1, -1},      {"flipX", true, false, 0, -1, -1},
        {"flipY", false, true, 0, +1, +1},       {"both", true, true, 0, -1, +1},
        {"turned 90", false, false, 90, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto fe = FrontEnd::CreateHeadless(540, 960, error, assets);
        ASSERT_TRUE(fe) << error;
        Engine::RuntimeOptions o;
        o.referenceCanvas = TestSupport::kTestCanvas;
        o.quietLog = true;
        Engine::Runtime rt(o);
        rt.CreateObject("cam").AddComponent<Engine::Camera>().backgroundColor =
            Engine::Color(0, 0, 1);
        auto& go = rt.CreateObject("corner");
        go.transform().SetLocalEulerAngles({0, 0, c.turn});
        auto& s = go.AddComponent<Engine::SpriteRenderer>();
        s.sprite = "Corner";
        s.size = {2, 2};  // 192 drawable pixels: quarters 96 wide around (270, 480)
        s.flipX = c.flipX;
        s.flipY = c.flipY;
        rt.Step();
        fe->Draw(rt);
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(fe->ReadPixels(px, w, h));
        // Samples the middle of a quarter, 48 pixels from the centre each way: the plain case
        // finds red at (318, 432). For qx = -1 the offset wraps when converted to std::size_t, yet
        // the sum still comes out as the right index.
        auto red = [&](int qx, int qy) {
            const std::uint32_t v = px[static_cast<std::size_t>(480 + qy * 48) * w + 270 + qx * 48];
            return (v & 0xff) > 200 && ((v >> 16) & 0xff) < 50;
        };
        for (int qx : {-1, 1})
            for (int qy : {-1, 1})
                EXPECT_EQ(red(qx, qy), qx == c.x && qy == c.y) << "quarter " << qx << "," << qy;
    }
}

// An opaque drawing drawn by a world sprite without tint alpha is copied without blending; the
// same picture on a fading panel must still blend.
TEST(OpaqueDrawing, WorldCopyDoesNotStopAPanelFromFading) {
    const auto assets =
        OneDrawingAssets("ostmere_render_opaque", "Plate", "[3,3]", R"(width="100" height="100")");
    std::string error;
    auto fe = FrontEnd::CreateHeadless(540, 960, error, assets);
    ASSERT_TRUE(fe) << error;
    Engine::RuntimeOptions o;
    o.referenceCanvas = TestSupport::kTestCanvas;
    o.quietLog = true;
    Engine::Runtime rt(o);
    rt.CreateObject("cam").AddComponent<Engine::Camera>().backgroundColor = Engine::Color(0, 0, 1);
    // 3 world units and 576 reference pixels are both 288 drawable pixels: one texture, too big
    // for an atlas page.
    auto& world = rt.CreateObject("world");
    world.transform().SetPosition({0, -3, 0});
    auto& s = world.AddComponent<Engine::SpriteRenderer>();
    s.sprite = "Plate";
    s.size = {3, 3};
    auto& canvas = rt.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    auto& panel = rt.CreateObject("panel", &canvas);
    // The centre lands at y = 480 - 500 / 2 = 230, so the panel covers y 86 to 374, clear of the
    // world sprite at 624 to 912.
    Engine::RectOf(panel).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {576, 576}, {0, 500});
    auto& img = panel.AddComponent<Engine::Image>();
    img.sprite = "Plate";
    // Half alpha over blue gives roughly 128 red and 127 blue, where a plain copy would give no
    // blue at all; the bounds below tell the two apart.
    img.color = Engine::Color(1, 1, 1, 0.5f);
    rt.Step();
    // The second frame starts with whatever state the first left on the textures, so a blend mode
    // carried over from the world copy to the panel would show here too.
    for (int frame = 0; frame < 2; ++frame) {
        fe->Draw(rt);
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(fe->ReadPixels(px, w, h));
        const std::uint32_t world_px = px[static_cast<std::size_t>(480 + 288) * w + 270];
        const std::uint32_t panel_px = px[static_cast<std::size_t>(480 - 250) * w + 270];
        EXPECT_GT(world_px & 0xff, 240u) << "the world copy is red";
        EXPECT_LT(panel_px & 0xff, 200u) << "the half-faded panel lets the blue through";
        EXPECT_GT((panel_px >> 16) & 0xff, 60u);
    }
}
