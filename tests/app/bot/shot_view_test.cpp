// Which world points the bot counts as seen: on the screen and clear of the interface that covers
// the battle.
#include <gtest/gtest.h>

#include <memory>

#include "app/bot/shot_view.h"
#include "core/game_config.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace BotTest {
namespace {

TEST(PlayersView, SeesTheScreenBesideTheBenchAndTheWaveStrip) {
    Engine::RuntimeOptions o;
    o.quietLog = true;
    o.resourceRoot = OSTMERE_SOURCE_ROOT;
    o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
    Engine::Runtime rt(o);
    auto& cam = rt.CreateObject("Main Camera");
    cam.transform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<Engine::Camera>();
    auto& canvas = rt.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    // The tray: the bottom 576 px (3 world units); the strip: 600 × 192 px at the top centre.
    auto& tray = rt.CreateObject("BenchTray", &canvas);
    Engine::RectOf(tray).Place({0.5f, 0}, {0.5f, 0}, {1080, 576});
    auto& strip = rt.CreateObject("WaveStrip", &canvas);
    Engine::RectOf(strip).Place({0.5f, 1}, {0.5f, 1}, {600, 192});
    rt.Step();

    Ostmere::Bot::PlayersView view(rt);
    const struct {
        Engine::Vec3 at;
        bool seen;
    } cases[] = {
        {{0, 0, 0}, true},       {{2.7f, -1.9f, 0}, true},  // in the open
        {{0, -2.1f, 0}, false},                             // under the tray
        {{2.9f, 1, 0}, false},   {{-2.9f, 1, 0}, false},    // beyond the sides
        {{0, 4.2f, 0}, false},                              // under the wave strip
        {{2.2f, 4.2f, 0}, true},                            // beside it
        {{0, 5.2f, 0}, false},                              // above the screen
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.Sees(c.at), c.seen) << c.at.x << ", " << c.at.y;
}

}  // namespace
}  // namespace BotTest
