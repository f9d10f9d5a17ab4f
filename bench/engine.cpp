// One engine frame under a battle-sized load: 2,000 objects in the tree (each with a trivial
// component), 1,000 routines waiting on timers and 500 tweens running. Prints the median time of
// one Step and the heap allocations per frame once warm, then runs the same frame under Google
// Benchmark.
//
//   build/bench_engine                      (both figures, then the benchmark table)
//   build/bench_engine --benchmark_filter=- (the two figures only)
//
// Allocations are counted by the replaced global operator new of app/bench/alloc_counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "app/bench/alloc_counter.h"
#include "core/game_config.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"

namespace {

using namespace Engine;

constexpr int kObjects = 2000;
constexpr int kRoutines = 1000;
constexpr int kTweens = 500;
constexpr int kWarmup = 240;
constexpr int kMeasured = 1200;

struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
    // Wakes every `seconds` of game time for ever, like the spawner's and the box's timers.
    Routine Wait(float seconds) {
        for (;;) {
            co_await Engine::Wait(seconds);
            ++ticks;
        }
    }
};

// A tree ten levels deep at most: 40 roots, each a chain of branches with leaves.
std::unique_ptr<Runtime> BuildScene() {
    RuntimeOptions o;
    o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
    o.quietLog = true;
    auto rt = std::make_unique<Runtime>(o);
    std::vector<GameObject*> all;
    all.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        GameObject* parent = nullptr;
        if (i >= 40) parent = all[static_cast<std::size_t>((i - 40) / 4)];
        GameObject& go = rt->CreateObject("node", parent);
        go.transform().SetLocalPosition({static_cast<float>(i % 7) * 0.1f, 0.05f, 0});
        go.AddComponent<Ticker>();
        all.push_back(&go);
    }
    for (int i = 0; i < kRoutines; ++i) {
        auto* t = all[static_cast<std::size_t>(i)]->GetComponent<Ticker>();
        t->StartRoutine(t->Wait(0.05f + 0.001f * static_cast<float>(i % 400)));
    }
    auto& tweens = rt->Get<TweenManager>();
    tweens.SetCapacity(TweenManager::kDefaultTweens, TweenManager::kDefaultSequences);
    for (int i = 0; i < kTweens; ++i) {
        Transform& t = all[static_cast<std::size_t>(kObjects - 1 - i)]->transform();
        Tween tw = (i % 2) ? DOLocalMoveY(t, 1.0f, 0.4f + 0.001f * static_cast<float>(i))
                           : DOScale(t, 1.2f, 0.3f + 0.001f * static_cast<float>(i));
        tw.SetLoops(-1, LoopType::Yoyo).SetEase(i % 3 ? Ease::InOutSine : Ease::OutBack);
    }
    return rt;
}

void BM_EngineFrame(benchmark::State& state) {
    auto rt = BuildScene();
    for (int i = 0; i < kWarmup; ++i)
        rt->Step();
    for (auto _ : state)
        rt->Step();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    {
        const std::size_t beforeBuild = Ostmere::Bench::HeapAllocations();
        auto rt = BuildScene();
        const std::size_t buildAllocations = Ostmere::Bench::HeapAllocations() - beforeBuild;
        for (int i = 0; i < kWarmup; ++i)
            rt->Step();
        std::vector<double> micros;
        micros.reserve(kMeasured);
        std::size_t worstFrame = 0;
        const std::size_t before = Ostmere::Bench::HeapAllocations();
        for (int i = 0; i < kMeasured; ++i) {
            const std::size_t a = Ostmere::Bench::HeapAllocations();
            auto t0 = std::chrono::steady_clock::now();
            rt->Step();
            auto t1 = std::chrono::steady_clock::now();
            worstFrame = std::max(worstFrame, Ostmere::Bench::HeapAllocations() - a);
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        const std::size_t allocations = Ostmere::Bench::HeapAllocations() - before;
        std::sort(micros.begin(), micros.end());
        std::printf("engine frame: %d objects, %d waiting routines, %zu running tweens\n", kObjects,
                    kRoutines, rt->Get<TweenManager>().ActiveTweens());
        std::printf("median engine update: %.3f ms (target <= 0.2 ms; p90 %.3f ms)\n",
                    micros[micros.size() / 2] / 1000.0, micros[micros.size() * 9 / 10] / 1000.0);
        std::printf("heap allocations while building the scene: %zu (the counter works)\n",
                    buildAllocations);
        std::printf(
            "heap allocations per frame after warm-up: %.3f (%zu over %d frames, worst "
            "frame %zu; target 0)\n\n",
            static_cast<double>(allocations) / kMeasured, allocations, kMeasured, worstFrame);
        std::fflush(stdout);
    }
    {
        // Making tweens and sequences within the reserved capacity, callbacks included.
        RuntimeOptions o;
        o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
        o.quietLog = true;
        Runtime rt(o);
        auto& tweens = rt.Get<TweenManager>();
        Transform& t = rt.CreateObject("t").transform();
        int calls = 0;
        rt.Step();  // the first frame makes the runtime's own services
        const std::size_t before = Ostmere::Bench::HeapAllocations();
        for (int i = 0; i < 100; ++i) {
            Sequence seq = tweens.CreateSequence();
            seq.Append(DOScale(t, 1.1f, 0.1f).OnComplete([&calls] { ++calls; }))
                .Join(DOShakeRotation(t, 0.3f, Vec3{0, 0, 10}))
                .AppendCallback([&calls] { ++calls; })
                .SetLoops(2, LoopType::Yoyo);
            DOLocalMoveX(t, 1, 0.5f).SetEase(Ease::OutBack).OnKill([&calls] { ++calls; });
        }
        for (int i = 0; i < 60; ++i)
            rt.Step();
        std::printf("heap allocations creating and playing 300 tweens and 100 sequences: %zu\n\n",
                    Ostmere::Bench::HeapAllocations() - before);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
