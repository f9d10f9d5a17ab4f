// The battle at its busiest: 200 live enemies walking and striking the base, 9 boosted turrets and
// about 150 projectiles in flight. Prints the median game-logic time of one frame (the whole
// Step: everything but drawing) and the heap allocations per frame once the pools are warm, then
// runs the same frame under Google Benchmark.
//
//   build/bench_combat                      (both figures, then the benchmark table)
//   build/bench_combat --benchmark_filter=- (the two figures only)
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
#include "app/bench/crowd.h"
#include "board/match_manager.h"
#include "combat/army_base_manager.h"
#include "combat/bullet.h"
#include "combat/combat_layers.h"
#include "combat/combat_templates.h"
#include "combat/enemy_controller.h"
#include "combat/enemy_creater.h"
#include "combat/tower_controller.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/pool/object_pooler_manager.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween_manager.h"

namespace {

constexpr int kEnemies = 200;
constexpr int kTurrets = 9;
constexpr int kPoolWarmup = 3000;
constexpr int kWarmup = 600;
constexpr int kMeasured = 900;

using namespace Ostmere;

std::unique_ptr<Engine::Runtime> BuildBattle() {
    Engine::RuntimeOptions o;
    o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
    o.quietLog = true;
    o.resourceRoot = OSTMERE_SOURCE_ROOT;
    auto rt = std::make_unique<Engine::Runtime>(o);
    auto& manager = rt->CreateObject("GameManager");
    auto& gm = manager.AddComponent<GameManager>();
    gm.SetEnabled(false);
    gm.m_PlayerData.vibrateOn = false;
    CombatLayers::Define(*rt);
    RegisterCombatTemplates(*rt);
    rt->Get<Engine::TweenManager>().SetCapacity(4000, 400);
    // The shipped shots hit within a sixth of a second; slower ones keep about 150 in the air.
    rt->RegisterTemplate("Bullet_Bench", [](Engine::GameObject& g) {
        g.SetLayer(BoardLayers::kBullet);
        g.AddComponent<Engine::Rigidbody2D>(Engine::RigidbodyType2D::Kinematic);
        g.AddComponent<Engine::CircleCollider2D>(0.12f).SetIsTrigger(true);
        auto& shot = g.AddComponent<ToonBullet>();
        shot.speed = 0.55f;
        shot.muzzleParticle = shot.muzzleKey = "MuzzleVfx";
        shot.impactParticle = shot.impactKey = "ImpactVfx";
    });
    rt->CreateObject("Pools").AddComponent<ObjectPoolerManager>().enemyDie = "EnemyDieVfx";
    auto& board = rt->CreateObject("Board").AddComponent<MatchManager>();
    board.startedMatch = true;

    auto& baseObj = rt->CreateObject("ArmyBase");
    baseObj.SetLayer(CombatLayers::kArmyBase);
    baseObj.AddComponent<Engine::Rigidbody2D>(Engine::RigidbodyType2D::Kinematic);
    auto& box = baseObj.AddComponent<Engine::BoxCollider2D>(Engine::Vec2{4, 4});
    auto& base = baseObj.AddComponent<ArmyBaseManager>();
    // A fort that never falls, so the blows keep coming for the whole run.
    base.armyBaseSOs = {{"ArmyBase_Lv1", 1, 0, "", 2'000'000'000}};
    base.boxCollider = &box;

    auto& spawnerObj = rt->CreateObject("EnemyCreater");
    auto& holder = rt->CreateObject("EnemyHolder", &spawnerObj);
    auto& spawner = spawnerObj.AddComponent<EnemyCreater>();
    spawner.enemyHolder = holder.SelfRef();
    // Enemies that outlive the run: every hit blinks them and moves their bar, none dies.
    spawner.enemySOs = {{"Normal", 1, {}, 1, 2'000'000'000, 3, 0.8f, 0, 1.2f}};
    Ostmere::Bench::SpawnCrowd(spawner, "Normal", kEnemies);

    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) {
            Engine::GameObject* t = rt->Instantiate("TowerBase");
            t->transform().SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
            auto* c = t->GetComponent<TowerController>();
            c->SetStats("Tower_Lv10", 1, 4.5f, 12);
            c->SpawnVisual("TowerModel_Lv10");
            c->bullet = "Bullet_Bench";
            c->BoostStat();
        }
    return rt;
}

int InFlight(Engine::Runtime& rt) {
    int n = 0;
    for (auto& o : rt.objects())
        if (o->activeInHierarchy())
            if (auto* b = o->GetComponent<BulletBase>(); b && b->flying()) ++n;
    return n;
}

void BM_BattleFrame(benchmark::State& state) {
    auto rt = BuildBattle();
    for (int i = 0; i < kWarmup; ++i)
        rt->Step();
    for (auto _ : state)
        rt->Step();
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    {
        auto rt = BuildBattle();
        // Warm until the effect pools have reached their high-water mark (muzzle and impact
        // flashes return after 3 s, so the most in circulation comes late), then boost the
        // turrets again so the measured frames carry the full boosted fire.
        for (int i = 0; i < kPoolWarmup; ++i)
            rt->Step();
        for (auto& o : rt->objects())
            if (auto* t = o->GetComponent<TowerController>()) t->BoostStat();
        for (int i = 0; i < kWarmup; ++i)
            rt->Step();
        std::vector<double> micros;
        micros.reserve(kMeasured);
        std::vector<int> flying;
        flying.reserve(kMeasured / 30 + 1);
        std::size_t worstFrame = 0;
        std::size_t allocations = 0;
        for (int i = 0; i < kMeasured; ++i) {
            const std::size_t a = Ostmere::Bench::HeapAllocations();
            auto t0 = std::chrono::steady_clock::now();
            rt->Step();
            auto t1 = std::chrono::steady_clock::now();
            const std::size_t made = Ostmere::Bench::HeapAllocations() - a;
            allocations += made;
            worstFrame = std::max(worstFrame, made);
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            if (i % 30 == 0) flying.push_back(InFlight(*rt));
        }
        std::sort(micros.begin(), micros.end());
        std::sort(flying.begin(), flying.end());
        std::vector<EnemyController*> alive;
        EnemyCreater::Instance()->GetAllEnemyAlive(alive);
        int striking = 0;
        for (auto* e : alive)
            striking += e->currentState == e->attackState.get();
        std::printf(
            "battle frame: %zu live enemies (%d striking the base), %d boosted turrets, "
            "median %d projectiles in flight, %zu running tweens\n",
            alive.size(), striking, kTurrets, flying[flying.size() / 2],
            rt->Get<Engine::TweenManager>().ActiveTweens());
        std::printf("median game-logic frame: %.3f ms (target <= 0.5 ms; p90 %.3f ms)\n",
                    micros[micros.size() / 2] / 1000.0, micros[micros.size() * 9 / 10] / 1000.0);
        std::printf(
            "heap allocations per frame after warm-up: %.3f (%zu over %d frames, worst "
            "frame %zu; target 0)\n\n",
            static_cast<double>(allocations) / kMeasured, allocations, kMeasured, worstFrame);
        std::fflush(stdout);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
