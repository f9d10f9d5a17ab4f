// Frame cost of the gameplay screen at the end of a wave against a bare frame of the same window.
//
// Scene: the battle background, the HUD (money, wave strip, banner), the win card open over the
// paused battle with its confetti, and a 20-coin shower running all the time (a new one starts as
// soon as the last has paid). Drawn at 540 × 960 headless (SDL's offscreen driver); each frame is
// the runtime's step, drawing and reading the frame back. The bare frame clears, reads back and
// presents the same window. Prints both medians and the ratio (the target is at most 2).
//
//   build/bench_matchflow [frames]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/bench/frame_timer.h"
#include "app/render/renderer.h"
#include "app/sdl/front_end.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "support/event_test_access.h"
#include "ui/game_play_ui_controller.h"
#include "ui/hud_scene.h"
#include "ui/show_ui_coin_anim.h"
#include "ui/ui_handler.h"

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BuildScene(Engine::Runtime& rt) {
    auto& gmObj = rt.CreateObject("GameManager");
    auto& gm = gmObj.AddComponent<Ostmere::GameManager>();
    gm.SetEnabled(false);  // no start-up sequence: this scene is the whole run
    gm.m_PlayerData.isAgree = true;
    gm.m_PlayerData.waveIndex = 3;
    rt.CreateObject("Main Camera").AddComponent<Engine::Camera>();
    auto& ground = rt.CreateObject("Ground");
    auto& s = ground.AddComponent<Engine::SpriteRenderer>();
    s.sprite = "map/Forest";
    s.size = {
        10.0f * Ostmere::GameConfig::kReferenceCanvas.x / Ostmere::GameConfig::kReferenceCanvas.y,
        10.0f};
    s.sortingOrder = -100;
    Ostmere::BuildHud(rt);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto fe = Ostmere::App::FrontEnd::CreateHeadless(540, 960, error, {}, false);
    if (!fe) {
        std::fprintf(stderr, "bench_matchflow: %s\n", error.c_str());
        return 1;
    }
    // The bare frame is measured interleaved with the game's frames below, so both see the same
    // machine (llvmpipe shares every core with whatever else runs).
    Ostmere::Bench::FrameTimer timer(*fe);
    std::vector<double> bare;

    Engine::RuntimeOptions o;
    o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
    o.quietLog = true;
    o.resourceRoot = OSTMERE_SOURCE_ROOT;
    Engine::Runtime rt(o);
    BuildScene(rt);
    for (int i = 0; i < 10; ++i)
        rt.Step();
    Engine::EventTestAccess::Raise(Ostmere::EventManager::OnWaveComplete());
    for (int i = 0; i < 200; ++i)
        rt.Step();  // the card is open and counted up
    auto open = Ostmere::UiHandler::OpenPanels(rt);
    if (open.empty()) {
        std::fprintf(stderr, "bench_matchflow: the win card did not open\n");
        return 1;
    }
    auto* coins = Ostmere::GamePlayUIController::Instance()->showUI_CoinAnim.Get();
    bool showering = false;
    auto shower = [&] {
        showering = true;
        coins->AddCoins({540, 1100, 0}, 20, 1000, [&] { showering = false; });
    };

    std::vector<double> full, st, dr, rb;
    for (int i = 0; i < frames + 30; ++i) {
        const double bareMs = timer.BareFrameMs();
        if (i >= 30) bare.push_back(bareMs);
        if (!showering) shower();
        const Ostmere::Bench::FrameTimes t = timer.Frame(rt);
        if (i >= 30) {
            full.push_back(t.totalMs);
            st.push_back(t.stepMs);
            dr.push_back(t.drawMs);
            rb.push_back(t.readBackMs);
        }
    }
    if (const char* shot = std::getenv("BENCH_SCREENSHOT")) fe->Screenshot(rt, shot);
    double frame = Median(full), base = Median(bare);
    std::printf(
        "match-flow benchmark, 540 x 960, HUD + open win card + 20-coin shower (%s), median of "
        "%d frames\n",
        fe->rendererName().c_str(), frames);
    std::printf(
        "frame %7.3f ms   bare %7.3f ms   ratio %5.2f   (step %.3f, draw %.3f, read-back %.3f; %d "
        "draw calls)\n",
        frame, base, frame / base, Median(st), Median(dr), Median(rb),
        fe->renderer().stats().drawCalls);
    std::printf("target: frame <= 2 x bare frame: %s\n", frame <= 2 * base ? "met" : "NOT met");
    return 0;
}
