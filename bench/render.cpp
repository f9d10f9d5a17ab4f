// Frame cost of the renderer against a bare frame of the same window.
//
// Scene: 500 rotating, fading 48-px sprites, 50 texts (a few change every second) and about 200
// particles, drawn at 540 × 960 headless (SDL's offscreen driver). Each frame is the runtime's
// step plus drawing plus reading the frame back, so work the GPU driver does later is counted.
// The bare frame clears, reads back and presents the same window. Prints the medians, the ratio
// (the target is at most 3) and the software renderer's figures beside them.
//
//   build/bench_render [frames]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/bench/frame_timer.h"
#include "app/render/renderer.h"
#include "app/sdl/front_end.h"
#include "core/game_config.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"

namespace {

class Spinner : public Engine::Component {
  public:
    float speed = 90, phase = 0;
    void Update() override {
        auto& tr = transform();
        float t = static_cast<float>(runtime().time().time());
        tr.SetLocalEulerAngles(
            {0, 0, tr.localEulerAngles().z + speed * runtime().time().deltaTime()});
        GetSprite().color.a = 0.55f + 0.45f * std::sin(t * 3 + phase);
    }
    Engine::SpriteRenderer& GetSprite() {
        if (!sprite_) sprite_ = gameObject().GetComponent<Engine::SpriteRenderer>();
        return *sprite_;
    }

  private:
    Engine::SpriteRenderer* sprite_ = nullptr;
};

class Counter : public Engine::Component {
  public:
    int value = 0;
    void Update() override {
        if (runtime().time().frameCount() % 60 == 0) {
            value += 7;
            gameObject().GetComponent<Engine::WorldText>()->text = fmt::format("{}", value);
        }
    }
};

void BuildScene(Engine::Runtime& rt) {
    rt.CreateObject("Main Camera").AddComponent<Engine::Camera>();
    const char* keys[] = {"Tower_Lv1", "Tower_Lv2", "Tower_Lv3", "Tower_Lv4", "Tower_Lv5"};
    auto& rng = rt.random();
    for (int i = 0; i < 500; ++i) {
        auto& go = rt.CreateObject("sprite");
        go.transform().SetPosition({rng.Range(-2.6f, 2.6f), rng.Range(-4.8f, 4.8f), 0});
        auto& s = go.AddComponent<Engine::SpriteRenderer>();
        s.sprite = keys[i % 5];
        s.sortingOrder = i % 5;   // one layer per kind, as turrets and enemies are
        s.size = {0.25f, 0.25f};  // 48 reference px; 24 window px at 540 × 960
        auto& sp = go.AddComponent<Spinner>();
        sp.speed = rng.Range(-180.0f, 180.0f);
        sp.phase = rng.Range(0.0f, 6.0f);
    }
    for (int i = 0; i < 50; ++i) {
        auto& go = rt.CreateObject("label");
        go.transform().SetPosition({-2.4f + (i % 10) * 0.55f, -4 + (i / 10) * 2.0f, 0});
        auto& t = go.AddComponent<Engine::WorldText>();
        t.text = fmt::format("{}", i * 13);
        t.fontSize = 0.18f;
        if (i % 5 == 0) go.AddComponent<Counter>().value = i;
    }
    auto& fx = rt.CreateObject("sparks");
    auto& ps = fx.AddComponent<Engine::ParticleSystem>();
    ps.looping = true;
    ps.rateOverTime = 200;
    ps.lifetimeMin = ps.lifetimeMax = 1;
    ps.maxParticles = 256;
    ps.sizeMin = 0.08f;
    ps.sizeMax = 0.16f;
    ps.gravity = {0, -2};
    ps.colorOverLife = Engine::LifeGradient::Linear({1, 0.9f, 0.3f, 1}, {1, 0.2f, 0, 0});
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Figures {
    std::string renderer;
    double frameMs = 0, bareMs = 0;
    double stepMs = 0, drawMs = 0, readMs = 0;
    int drawCalls = 0;
};

void Print(const Figures& f) {
    std::printf(
        "%-10s frame %7.3f ms   bare %7.3f ms   ratio %5.2f   (step %.3f, draw %.3f, "
        "read-back %.3f; %d draw calls)\n",
        f.renderer.c_str(), f.frameMs, f.bareMs, f.frameMs / f.bareMs, f.stepMs, f.drawMs, f.readMs,
        f.drawCalls);
}

bool Measure(bool software, int frames, Figures& out) {
    std::string error;
    auto fe = Ostmere::App::FrontEnd::CreateHeadless(540, 960, error, {}, software);
    if (!fe) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return false;
    }
    out.renderer = fe->rendererName();
    Ostmere::Bench::FrameTimer timer(*fe);
    std::vector<double> bare;
    for (int i = 0; i < frames + 30; ++i) {
        const double ms = timer.BareFrameMs();
        if (i >= 30) bare.push_back(ms);
    }

    Engine::RuntimeOptions o;
    o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
    o.quietLog = true;
    o.resourceRoot = OSTMERE_SOURCE_ROOT;
    Engine::Runtime rt(o);
    BuildScene(rt);
    // The parts show where the time goes: drawing only queues work; the read-back waits for it.
    std::vector<double> full, st, dr, rb;
    for (int i = 0; i < frames + 30; ++i) {
        const Ostmere::Bench::FrameTimes t = timer.Frame(rt);
        if (i >= 30) {
            st.push_back(t.stepMs);
            dr.push_back(t.drawMs);
            rb.push_back(t.readBackMs);
            full.push_back(t.totalMs);
        }
    }
    out.drawCalls = fe->renderer().stats().drawCalls;
    out.stepMs = Median(st);
    out.drawMs = Median(dr);
    out.readMs = Median(rb);
    out.frameMs = Median(full);
    out.bareMs = Median(bare);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Figures gl, sw;
    if (!Measure(false, frames, gl)) return 1;
    bool haveSw = Measure(true, frames, sw);
    std::printf(
        "render benchmark, 540 x 960, 500 sprites + 50 texts + ~200 particles, median of %d "
        "frames\n",
        frames);
    Print(gl);
    if (haveSw) Print(sw);
    const bool ok = gl.frameMs <= 3 * gl.bareMs;
    std::printf("target: accelerated frame <= 3 x bare frame: %s\n", ok ? "met" : "NOT met");
    return 0;
}
