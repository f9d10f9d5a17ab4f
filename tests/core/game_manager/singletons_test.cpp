// Every manager follows one singleton convention: the first one created stays and a later one
// destroys its own object without setting anything up (no report entry, no event handlers), or,
// for the two without a duplicate test, the one created last takes over and the earlier one stays.
// Once the registered one is gone, the next one created registers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/board_banner.h"
#include "board/match_manager.h"
#include "board/merge_ui_handler.h"
#include "board/tower_creater.h"
#include "combat/army_base_manager.h"
#include "combat/effect_manager.h"
#include "combat/enemy_creater.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/game_manager/splash_canvas_controller.h"
#include "core/pool/object_pooler_manager.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "monetization/ads_controller.h"
#include "monetization/ads_manager.h"
#include "monetization/app_open_ad_manager.h"
#include "monetization/firebase_manager.h"
#include "ui/back_ground_controller.h"
#include "ui/game_play_ui_controller.h"
#include "ui/sound_manager.h"
#include "ui/world_log_manager.h"

namespace {

using Ostmere::EventManager;
using Ostmere::GameManager;

struct SingletonCase {
    const char* name;
    // Wraps AddComponent for one manager type, so a single test body can run for types it does not
    // know.
    std::function<Engine::Component&(Engine::GameObject&)> add;
    std::function<Engine::Component*()> instance;
    bool latestTakesOver;
};

// T needs a static Instance() that returns a pointer. Casting it to Component makes it comparable
// with the component that add returned, and a null pointer stays null.
template <class T>
SingletonCase Case(const char* name, bool latestTakesOver = false) {
    return {name, [](Engine::GameObject& o) -> Engine::Component& { return o.AddComponent<T>(); },
            [] { return static_cast<Engine::Component*>(T::Instance()); }, latestTakesOver};
}

// googletest finds this by argument-dependent lookup and prints the name in its messages; without
// it the parameter would appear as raw bytes.
void PrintTo(const SingletonCase& c, std::ostream* os) {
    *os << c.name;
}

class SingletonTest : public ::testing::TestWithParam<SingletonCase> {
  protected:
    // In a parameterised test this name holds a slash, as in
    // ADuplicateFollowsTheConvention/GameManager, so the path gains a level. The cut at 40 leaves
    // nine letters of the manager, here GameManag, so two managers alike in their first nine would
    // share a folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("ostmere-singleton-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
             .substr(0, 40));
    std::unique_ptr<Engine::Runtime> rt;

    void SetUp() override {
        // Clears what an interrupted earlier run may have left, since the folder name is the same
        // on each run.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Engine::RuntimeOptions o;
        o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
        o.quietLog = true;
        o.dataFolder = dir;
        o.resourceRoot = OSTMERE_SOURCE_ROOT;
        rt = std::make_unique<Engine::Runtime>(o);
    }
    void TearDown() override {
        // The runtime goes first, so files it writes or holds open are done with before the folder
        // is deleted.
        rt.reset();
        std::filesystem::remove_all(dir);
    }

    // What a manager that set itself up leaves behind in the runtime: report entries and the
    // handlers it adds to the game's events when it becomes active.
    std::vector<std::size_t> Traces() const {
        // Meant for comparison with another call, not as absolute numbers: some events start with
        // a handler of their own.
        return {
            rt->Get<Engine::StateReport>().Size(),       EventManager::OnWaveComplete().Count(),
            EventManager::OnWaveFaile().Count(),         EventManager::OnStartNewWave().Count(),
            EventManager::OnEnemyDie().Count(),          EventManager::OnSpawnNewTower().Count(),
            EventManager::OnPurchasedNewTower().Count(), GameManager::OnMoneyChange().Count()};
    }
};

TEST_P(SingletonTest, ADuplicateFollowsTheConvention) {
    const SingletonCase& c = GetParam();
    auto& a = rt->CreateObject("First");
    Engine::Component& first = c.add(a);
    const Engine::Ref<Engine::GameObject> firstObject = a.SelfRef();
    // Lets the first manager finish starting before its traces are counted; otherwise what it sets
    // up in its first step would be blamed on the duplicate.
    rt->Step();
    ASSERT_EQ(c.instance(), &first);
    const auto traces = Traces();

    auto& b = rt->CreateObject("Second");
    Engine::Component& second = c.add(b);
    if (c.latestTakesOver) {
        EXPECT_EQ(c.instance(), &second);
        rt->Step();
        EXPECT_TRUE(firstObject) << "the earlier one stays";
        EXPECT_TRUE(b.SelfRef()) << "and so does the new one";
        return;
    }
    EXPECT_EQ(c.instance(), &first);
    // The object is marked while the component is being added but goes away in the next step, so b
    // may still be read here.
    EXPECT_TRUE(b.pendingDestroy());
    EXPECT_EQ(Traces(), traces) << "the duplicate set itself up";
    // Taken before the step because b is a plain reference that dangles afterwards, while this one
    // turns false.
    const Engine::Ref<Engine::GameObject> secondObject = b.SelfRef();
    rt->Step();
    EXPECT_FALSE(secondObject) << "the duplicate is gone";
    EXPECT_TRUE(firstObject);
    EXPECT_EQ(c.instance(), &first);
    EXPECT_EQ(Traces(), traces);

    // With the first one gone, the next one created takes its place.
    rt->Destroy(a);
    rt->Step();
    EXPECT_EQ(c.instance(), nullptr);
    // No step follows: registering has to happen while the component is being added.
    Engine::Component& third = c.add(rt->CreateObject("Third"));
    EXPECT_EQ(c.instance(), &third);
}

// ObjectPoolerManager, SoundManager, BoardBanner and AdsController pass true and take the early
// return in the test. The name given here becomes part of the test name, so it must be unique and
// made of letters, digits or underscores, as googletest demands.
INSTANTIATE_TEST_SUITE_P(
    Managers, SingletonTest,
    ::testing::Values(Case<GameManager>("GameManager"), Case<EventManager>("EventManager"),
                      Case<Ostmere::SplashCanvasController>("SplashCanvasController"),
                      Case<Ostmere::TowerCreater>("TowerCreater"),
                      Case<Ostmere::MatchManager>("MatchManager"),
                      Case<Ostmere::MergeUiHandler>("MergeUiHandler"),
                      Case<Ostmere::EnemyCreater>("EnemyCreater"),
                      Case<Ostmere::ArmyBaseManager>("ArmyBaseManager"),
                      Case<Ostmere::EffectManager>("EffectManager"),
                      Case<Ostmere::GamePlayUIController>("GamePlayUIController"),
                      Case<Ostmere::BackGroundController>("BackGroundController"),
                      Case<Ostmere::WorldLogManager>("WorldLogManager"),
                      Case<Ostmere::ObjectPoolerManager>("ObjectPoolerManager", true),
                      Case<Ostmere::SoundManager>("SoundManager", true),
                      Case<Ostmere::BoardBanner>("BoardBanner", true),
                      Case<Ostmere::AppOpenAdManager>("AppOpenAdManager"),
                      Case<Ostmere::AdsManager>("AdsManager"),
                      Case<Ostmere::FirebaseManager>("FirebaseManager"),
                      Case<Ostmere::AdsController>("AdsController", true)),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
