// The pools recycle the battle's short-lived objects; a fault here shows as effects that never
// come back, objects handed out twice, or callbacks to objects of a scene that is gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/bench/alloc_counter.h"
#include "core/game_config.h"
#include "core/pool/object_pooler_manager.h"
#include "core/pool/pool_supporter.h"
#include "core/pool/pool_system.h"
#include "engine/core/runtime.h"
#include "engine/render/particles.h"

namespace {

// The allocation counter the benchmarks use (a replaced global operator new): the warm-pool test
// sees that ring use, take-out, return and the delayed steps never reach the allocator.
long AllocationCount() {
    // The signed result lets the warm-pool test subtract two readings and compare the difference
    // with 0.
    return static_cast<long>(Ostmere::Bench::HeapAllocations());
}

using Engine::GameObject;
using Ostmere::ObjectPoolerManager;
using Pellum::PoolSupporter;
using Pellum::PoolSystem;

// Counts the spawns the pool manager announces (its own interface only).
struct ManagerPooled : Engine::Component, Ostmere::IPooledObject {
    int spawns = 0;
    void OnObjectSpawn() override { ++spawns; }
};
// Counts the spawns PoolSystem announces.
struct SystemPooled : Engine::Component, Pellum::IPooledObject {
    int spawns = 0;
    void OnObjectSpawn() override { ++spawns; }
};

class PoolTest : public ::testing::Test {
  protected:
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions o;
        o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
        o.quietLog = true;
        return o;
    }
    // googletest builds a new fixture for each test, so each test gets its own runtime and, as
    // PoolSystem keeps its map per runtime, starts with no PoolSystem queues left by another test.
    Engine::Runtime rt{Options()};
    // Not owned: the component belongs to the "Pools" object, which lives in rt.
    ObjectPoolerManager* manager = nullptr;

    void SetUp() override {
        // An effect with a particle system on a child, as the merge spark is built.
        rt.RegisterTemplate("Spark", [](GameObject& go) {
            // The particle system sits on a child, so a restart that looked only at the spark
            // itself would miss it. With playOnAwake off, activating the spark does not start it,
            // and a playing glow proves that GetVFX did.
            auto& child = go.runtime().CreateObject("Glow", &go);
            child.AddComponent<Engine::ParticleSystem>().playOnAwake = false;
        });
        rt.RegisterTemplate("Puff", [](GameObject&) {});
        auto& go = rt.CreateObject("Pools");
        manager = &go.AddComponent<ObjectPoolerManager>();
        // The template names must be set before the first Step, because Start reads them there to
        // fill the pools.
        manager->mergeVFX = "Spark";
        // Three pools share one template: a pool is found by its key, such as "EnemyDie", and not
        // by the name of the objects in it.
        manager->enemyDie = "Puff";
        manager->coin = "Puff";
        manager->smokeVfx = "Puff";
        rt.Step();  // Start fills the pools
    }
    // One step is a sixtieth of a second of real time, so 600 steps are ten seconds. At time scale
    // 0 the steps still run but game time stands still.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Step();
    }
    // Makes an object that no pool knows until a test returns it. The key it is returned under is
    // free and need not match its name.
    GameObject& Loose(const std::string& name) { return rt.CreateObject(name); }
};

TEST_F(PoolTest, StartFillsThePrefilledPoolsInactiveUnderTheManager) {
    ASSERT_EQ(manager->poolDictionary.size(), 4u);
    EXPECT_EQ(manager->poolDictionary.at("EnemyDie").size(), 10u);
    EXPECT_EQ(manager->poolDictionary.at("MergeVfx").size(), 15u);
    EXPECT_EQ(manager->poolDictionary.count("LogTxt"), 0u);  // made by the first return
    // front() only looks at the queue, so the ring order is unchanged.
    GameObject* first = manager->poolDictionary.at("MergeVfx").front().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->parent(), &manager->gameObject());
    EXPECT_EQ(first->name(), "Spark");
}

// The pool holds fifteen sparks and GetObject moves each one it hands out to the back, so calls 0
// to 14 give fifteen different objects and call 15 meets the first again.
TEST_F(PoolTest, SixteenthMergeSparkReusesTheFirstAndRestartsIt) {
    std::vector<GameObject*> handed;
    for (int i = 0; i < 16; ++i)
        handed.push_back(manager->GetObject("MergeVfx"));
    EXPECT_EQ(handed[15], handed[0]);
    for (int i = 1; i < 15; ++i)
        EXPECT_NE(handed[i], handed[0]);

    // GetVFX places the object and restarts the particle systems of its children.
    for (int i = 0; i < 15; ++i)
        manager->GetVFX("MergeVfx", {1, 2, 0});
    // The sixteen takes left the second spark at the front. Fifteen GetVFX calls go once round the
    // ring, so the second spark is in front again, already placed and restarted.
    GameObject* spark = manager->GetObject("MergeVfx");  // the one GetVFX used first
    auto* glow = spark->children().front()->GetComponent<Engine::ParticleSystem>();
    EXPECT_TRUE(glow->isPlaying());
    EXPECT_EQ(spark->transform().position(), (Engine::Vec3{1, 2, 0}));
}

TEST_F(PoolTest, RingUseOfAnUnknownKeyDoesNothing) {
    EXPECT_EQ(manager->GetObject("Nope"), nullptr);
    manager->GetVFX("Nope", {});
    manager->GetAuto("Nope", {}, 1);
    // A lookup that inserts on a miss would leave an empty queue under the key, so the map is
    // checked after all three calls.
    EXPECT_EQ(manager->poolDictionary.count("Nope"), 0u);
}

TEST_F(PoolTest, GetAutoHidesAfterGameTimeAndKeepsTheObjectInTheRing) {
    // Fetched before GetAuto, which uses the front object and moves it to the back.
    GameObject* puff = manager->poolDictionary.at("EnemyDie").front().Get();
    manager->GetAuto("EnemyDie", {3, 4, 0}, 1.5f);
    EXPECT_TRUE(puff->activeSelf());
    rt.time().SetTimeScale(0);
    // 200 frames are more than three seconds of real time, well past the 1.5 s delay, so a wait on
    // real time would fail here.
    Frames(200);  // paused: the puff stays
    EXPECT_TRUE(puff->activeSelf());
    rt.time().SetTimeScale(1);
    // 1.5 s are 90 frames. The checks at 89 and 91 leave a frame of slack on either side for
    // rounding in the summed frame times.
    Frames(89);
    EXPECT_TRUE(puff->activeSelf());
    Frames(2);
    EXPECT_FALSE(puff->activeSelf());
    EXPECT_EQ(manager->poolDictionary.at("EnemyDie").size(), 10u);
}

TEST_F(PoolTest, GetAutoOfARingObjectHandedOutAgainUsesTheNewDeadline) {
    GameObject* puff = manager->poolDictionary.at("EnemyDie").front().Get();
    manager->GetAuto("EnemyDie", {}, 1.0f);
    Frames(30);
    for (int i = 0; i < 9; ++i)
        manager->GetObject("EnemyDie");
    // Counted from the first GetAuto, the second call comes at frame 30. The old deadline is frame
    // 60 and the new one frame 90, so the checks at frames 75 and 95 fall on either side of the
    // new one.
    manager->GetAuto("EnemyDie", {}, 1.0f);  // the ring comes back to the first puff
    Frames(45);                              // past the first deadline, before the second
    EXPECT_TRUE(puff->activeSelf());
    Frames(20);
    EXPECT_FALSE(puff->activeSelf());
}

// Unlike the ring use of GetObject, GetFromPool removes the object from its queue, so it comes
// back only when the caller returns it. Null means the caller has to build one with
// CreateInstance, which itself gives null for an unknown template.
TEST_F(PoolTest, TakeOutFromAnEmptyOrUnknownKeyGivesNothingAndTheCallerBuildsOne) {
    EXPECT_EQ(manager->GetFromPool("Bullet"), nullptr);
    rt.RegisterTemplate("Bullet", [](GameObject&) {});
    GameObject* made = manager->CreateInstance("Bullet");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Bullet");
    EXPECT_EQ(made->parent(), &manager->gameObject());

    manager->ObjectToPool(made->name(), *made);
    EXPECT_FALSE(made->activeSelf());
    EXPECT_EQ(manager->GetFromPool("Bullet"), made);
    EXPECT_TRUE(made->activeSelf());
    EXPECT_EQ(manager->GetFromPool("Bullet"), nullptr);  // the queue is empty again
    EXPECT_EQ(manager->CreateInstance("NoSuchTemplate"), nullptr);
}

TEST_F(PoolTest, TakeOutTellsOnlyTheMatchingInterface) {
    auto& a = Loose("Enemy");
    auto& managerSide = a.AddComponent<ManagerPooled>();
    auto& systemSide = a.AddComponent<SystemPooled>();
    manager->ObjectToPool("Enemy", a);
    manager->GetFromPool("Enemy");
    EXPECT_EQ(managerSide.spawns, 1);
    EXPECT_EQ(systemSide.spawns, 0);
    // The same key in PoolSystem leads to a separate queue, so the object can pass through both
    // systems in turn. Returning it announces nothing; only the take-out raises a counter.
    PoolSystem::ObjectToPool("Enemy", a);
    PoolSystem::GetFromPool("Enemy");
    EXPECT_EQ(managerSide.spawns, 1);
    EXPECT_EQ(systemSide.spawns, 1);
}

TEST_F(PoolTest, ReturnsComeOutFirstInFirstOutAndTwiceReturnedTwiceOut) {
    auto& a = Loose("a");
    auto& b = Loose("b");
    manager->ObjectToPool("Text", a);
    manager->ObjectToPool("Text", b);
    // The queue does not look for duplicates: it now holds a, b, a, and two takers would share the
    // same object.
    manager->ObjectToPool("Text", a);
    EXPECT_EQ(manager->GetFromPool("Text"), &a);
    EXPECT_EQ(manager->GetFromPool("Text"), &b);
    EXPECT_EQ(manager->GetFromPool("Text"), &a);
}

TEST_F(PoolTest, AnObjectDestroyedWhilePooledIsNeverHandedOut) {
    auto& gone = Loose("gone");
    auto& kept = Loose("kept");
    PoolSystem::ObjectToPool("Fx", gone);
    PoolSystem::ObjectToPool("Fx", kept);
    rt.Destroy(gone);
    // The step lets the destruction finish, so the queue still has an entry whose object is gone.
    // Take-out must pass over it and go on to the next one instead of giving null.
    rt.Step();
    EXPECT_EQ(PoolSystem::GetFromPool("Fx"), &kept);
    EXPECT_EQ(PoolSystem::GetFromPool("Fx"), nullptr);
}

TEST_F(PoolTest, ClearPoolForgetsEveryQueueButLeavesTheObjects) {
    auto& a = Loose("a");
    PoolSystem::ObjectToPool("Anim", a);
    PoolSystem::ObjectToPool("Boom", Loose("b"));
    PoolSystem::ClearPool();
    EXPECT_EQ(PoolSystem::GetFromPool("Anim"), nullptr);
    EXPECT_EQ(PoolSystem::GetFromPool("Boom"), nullptr);
    EXPECT_FALSE(a.activeSelf());  // untouched: still where the return left it
    EXPECT_FALSE(a.pendingDestroy());
}

TEST_F(PoolTest, PoolSystemMapBelongsToItsRuntime) {
    PoolSystem::ObjectToPool("Anim", Loose("a"));
    EXPECT_EQ(PoolSystem::Current().poolDictionary.size(), 1u);
    {
        // The newest runtime becomes the current one and brings an empty map. When it goes out of
        // scope, the fixture's runtime is current again with its entry intact.
        Engine::Runtime other{Options()};
        EXPECT_TRUE(PoolSystem::Current().poolDictionary.empty());
    }
    EXPECT_EQ(PoolSystem::Current().poolDictionary.size(), 1u);
}

TEST_F(PoolTest, ImpactReturnsAfterThreeSecondsOfGameTime) {
    auto& impact = Loose("Impact");
    manager->ImpactToPool("Impact", impact);
    EXPECT_TRUE(impact.activeSelf());
    rt.time().SetTimeScale(0);
    Frames(600);  // ten real seconds of pause
    EXPECT_TRUE(impact.activeSelf());
    // The object joins the queue only when the delay ends, so nobody can take it out while it is
    // still showing.
    EXPECT_EQ(manager->GetFromPool("Impact"), nullptr);
    rt.time().SetTimeScale(1);
    // Three seconds are 180 frames; 179 and 181 lie on either side.
    Frames(179);
    EXPECT_TRUE(impact.activeSelf());
    Frames(2);
    EXPECT_FALSE(impact.activeSelf());
    EXPECT_EQ(manager->GetFromPool("Impact"), &impact);
}

TEST_F(PoolTest, ImpactDestroyedBeforeItsReturnIsSkipped) {
    auto& impact = Loose("Impact");
    manager->ImpactToPool("Impact", impact);
    rt.Destroy(impact);
    // Runs past frame 180, when the pending return falls due and finds its object gone.
    Frames(200);
    EXPECT_EQ(manager->GetFromPool("Impact"), nullptr);
}

TEST_F(PoolTest, SupporterReturnsItsObjectAfterItsTimerOfGameTime) {
    auto& fx = Loose("Anim");
    auto& supporter = fx.AddComponent<PoolSupporter>();
    supporter.key = "Anim";
    supporter.timer = 2.0f;
    supporter.AutoReturn_IE();
    rt.time().SetTimeScale(0);
    Frames(300);
    EXPECT_TRUE(fx.activeSelf());
    rt.time().SetTimeScale(1);
    Frames(119);
    EXPECT_TRUE(fx.activeSelf());
    Frames(2);
    EXPECT_FALSE(fx.activeSelf());

    // The creator's pattern the second time round: out of the pool, started again.
    ASSERT_EQ(PoolSystem::GetFromPool("Anim"), &fx);
    // Taking the object out does not start the wait; each use has to call AutoReturn_IE again.
    fx.GetComponent<PoolSupporter>()->AutoReturn_IE();
    Frames(121);
    EXPECT_FALSE(fx.activeSelf());
    EXPECT_EQ(PoolSystem::GetFromPool("Anim"), &fx);
}

TEST_F(PoolTest, SupporterWaitDiesWithDeactivation) {
    auto& fx = Loose("Boom");
    auto& supporter = fx.AddComponent<PoolSupporter>();
    supporter.key = "Boom";
    supporter.timer = 0.5f;
    supporter.AutoReturn_IE();
    // Hiding the object cancels the wait and showing it again does not resume it. After 60 frames,
    // twice the timer, it is still out, and it stays out until someone returns it.
    fx.SetActive(false);  // hidden by someone else first
    fx.SetActive(true);
    Frames(60);
    EXPECT_TRUE(fx.activeSelf());
    EXPECT_EQ(PoolSystem::GetFromPool("Boom"), nullptr);
}

TEST_F(PoolTest, WarmPoolsAllocateNothing) {
    auto& text = Loose("LogTxt");
    manager->ObjectToPool("LogTxt", text);
    auto& impact = Loose("Impact");
    manager->ImpactToPool("Impact", impact);
    auto& fx = Loose("Anim");
    auto& supporter = fx.AddComponent<PoolSupporter>();
    supporter.key = "Anim";
    supporter.timer = 0.1f;
    PoolSystem::ObjectToPool("Anim", fx);
    // Fifteen and ten calls match the pool sizes, so each spark and each puff has been used once
    // before counting starts.
    for (int i = 0; i < 15; ++i)
        manager->GetVFX("MergeVfx", {});  // the particle world's list
    for (int i = 0; i < 10; ++i)
        manager->GetAuto("EnemyDie", {}, 0.05f);
    // 200 frames also outlast Impact's 180, so it is back in its queue when the count is taken.
    Frames(200);  // every queue and the delayed-step list exist and have been used once

    const long before = AllocationCount();
    for (int i = 0; i < 100; ++i) {
        manager->GetVFX("MergeVfx", {1, 1, 0});
        manager->GetAuto("EnemyDie", {0, 0, 0}, 0.05f);
        // LogTxt goes straight back in the same statement, so its queue is never empty here and
        // the result can be dereferenced. Impact and Anim are away between rounds and need the
        // null check: Impact leaves once in the 100 rounds, Anim returns after about six frames.
        manager->ObjectToPool("LogTxt", *manager->GetFromPool("LogTxt"));
        if (GameObject* out = manager->GetFromPool("Impact")) manager->ImpactToPool("Impact", *out);
        if (GameObject* out = PoolSystem::GetFromPool("Anim"))
            out->GetComponent<PoolSupporter>()->AutoReturn_IE();
        rt.Step();
    }
    EXPECT_EQ(AllocationCount() - before, 0);
}
}  // namespace
