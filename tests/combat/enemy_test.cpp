// Enemies: scaling, kill rewards, freezes, reuse from the pool, health-bar heights, and the blow
// timing of the animation family.
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "combat/combat_links.h"
#include "combat/enemy_anim.h"
#include "combat/enemy_creater.h"
#include "combat/enemy_data.h"
#include "combat/heath_bar.h"
#include "combat_fixture.h"
#include "core/event_manager.h"
#include "engine/core/json_data.h"
#include "engine/render/sprite_renderer.h"

namespace CombatTest {
namespace {

using Ostmere::EnemyScaling;

TEST(EnemyScalingTest, WaveScalingInSinglePrecisionTruncated) {
    struct Case {
        bool boss;
        int v, base;
        int health, damege;
    } cases[] = {
        {false, 3, 100, 409, 172},  // 1.6^3 x 100 = 409.6; 1.2^3 x 100 = 172.8
        {false, 1, 10, 16, 12},
        {true, 0, 77, 77, 77},
        {true, 10, 100, 33769, 931},               // about 338 x base; 1.25^10 = 9.31
        {false, 200, 1000, INT32_MAX, INT32_MAX},  // saturates instead of wrapping
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnemyScaling::Health(c.boss, c.v, c.base), c.health) << c.v;
        EXPECT_EQ(EnemyScaling::Damege(c.boss, c.v, c.base), c.damege) << c.v;
    }
    EXPECT_EQ(EnemyScaling::BoomDamage(false, 3, 100), 81);  // 409.6 / 5
}

TEST(EnemyScalingTest, KillCoinRoundsHalvesToEven) {
    EXPECT_EQ(EnemyScaling::KillCoin(12.5, false), 12);
    EXPECT_EQ(EnemyScaling::KillCoin(13.5, false), 14);
    EXPECT_EQ(EnemyScaling::KillCoin(0.9, true), 14);  // 13.5
}

// A striking monster asks every frame whether it was pushed out of reach; the answer must be the
// distance's, float for float, right at the edge of the reach above all.
TEST(EnemyReachTest, AgreesWithTheDistanceAtTheEdgeAndBeyond) {
    const auto distanceSays = [](Engine::Vec3 p) { return p.Length() > 4.0f; };
    const auto next = [](float v, int steps) {
        return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) + steps);
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Engine::Vec3> probes = {
        {0, 0, 0},      {4, 0, 0},       {-4, 0, 0},           {0, 4, 0},
        {0, 0, -4},     {inf, 0, 0},     {nan, 0, 0},          {3e19f, 3e19f, 0},
        {1e-30f, 0, 0}, {2.4f, 3.2f, 0}, {-2.4f, 3.2f, 1e-4f},
    };
    // One coordinate a few thousand floats either side of 4, and a second one so small that only
    // the last bits of the square move: together they land on every float near 16.
    for (int k = -4096; k <= 4096; ++k) {
        probes.push_back({next(4.0f, k), 0, 0});
        probes.push_back({4, std::ldexp(static_cast<float>(k + 4096), -20), 0});
        probes.push_back({next(-4.0f, k), 0, std::ldexp(static_cast<float>(k), -12)});
    }
    // Points on the sphere of radius 4 in every direction, nudged by a few ulps either way.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 200000; ++i) {
        Engine::Vec3 d{unit(rng), unit(rng), unit(rng)};
        const float len = d.Length();
        if (!(len > 1e-3f)) continue;
        const float r = next(4.0f, static_cast<int>(rng() % 17) - 8);
        probes.push_back({d.x / len * r, d.y / len * r, d.z / len * r});
    }
    int within = 0, beyond = 0;
    for (const Engine::Vec3& p : probes) {
        ASSERT_EQ(Ostmere::EnemyOutOfReach(p), distanceSays(p))
            << std::hexfloat << p.x << " " << p.y << " " << p.z;
        (distanceSays(p) ? beyond : within) += 1;
    }
    EXPECT_GT(within, 1000);  // the probes do straddle the edge
    EXPECT_GT(beyond, 1000);
}

class EnemyTest : public CombatFixture {
  protected:
    Ostmere::EnemyCreater* spawner = nullptr;
    void WithSpawner() {
        auto& o = rt->CreateObject("EnemyCreater");
        auto& holder = rt->CreateObject("EnemyHolder", &o);
        spawner = &o.AddComponent<Ostmere::EnemyCreater>();
        spawner->enemyHolder = holder.SelfRef();
        spawner->enemySOs = {{"Normal", 1, {}, 1, 20, 4, 1.0f, 0, 1.0f},
                             {"Tanker", 1, {}, 1, 50, 6, 0.5f, 0, 1.0f},
                             {"Boss", 1, {}, 1, 100, 10, 0.5f, 0, 1.0f}};
        Ostmere::LevelSO level;
        level.waves.resize(10);
        for (auto& w : level.waves) {
            w.constEarn = 1.25f;  // × 10 at no purchases: 12.5
            // The level runs, but its one enemy comes too late to matter: the tests release
            // enemies themselves.
            w.enemyArmies = {
                {Ostmere::EnemyType::Normal, Ostmere::EnemyVisualName::Bob, 1, 1e6f, 0}};
        }
        spawner->levelSOs = {level};
    }
};

TEST_F(EnemyTest, DeathPaysTheRewardRoundedAndABossFifteenTimes) {
    WithSpawner();
    StartMatch();
    int died = 0;
    auto onDie = Ostmere::EventManager::OnEnemyDie().Connect([&](const std::string&) { ++died; });
    auto* e = spawner->SpawnEnemy({5, 0, 0}, Ostmere::EnemyVisualName::Bob, "Normal");
    auto* boss = spawner->SpawnEnemy({-5, 0, 0}, Ostmere::EnemyVisualName::Holk, "Boss");
    ASSERT_TRUE(e && boss);
    Frames(2);
    gm->SetPlayerMoney(0);
    e->TakeDamege(e->health);  // exactly the remaining health kills
    EXPECT_TRUE(e->isdeath);
    EXPECT_DOUBLE_EQ(gm->PlayerMoney(), 12);
    boss->TakeDamege(1'000'000);
    EXPECT_DOUBLE_EQ(gm->PlayerMoney(), 12 + 188);  // 187.5 rounds to the even 188
    e->TakeDamege(5);                               // the dead ignore damage
    EXPECT_EQ(died, 2);
}

// A monster met for the first time holds the player's input on the board for its introduction
// only: the board gives it back when the fly-in ends, and at once in a battle without the HUD.
TEST_F(EnemyTest, ANewMonsterLocksTheBoardOnlyForItsIntroduction) {
    WithSpawner();
    StartMatch();
    std::function<void()> endFlyIn;
    for (bool withFlyIn : {false, true}) {
        SCOPED_TRACE(withFlyIn ? "with the fly-in" : "without a HUD");
        auto& flyIn = Ostmere::CombatLinks::Current().showNewMonster;
        flyIn = nullptr;
        if (withFlyIn)
            flyIn = [&](Engine::GameObject&, Ostmere::EnemyVisualName, std::function<void()> done) {
                endFlyIn = std::move(done);
            };
        const auto look =
            withFlyIn ? Ostmere::EnemyVisualName::Chip : Ostmere::EnemyVisualName::Bob;
        ASSERT_NE(spawner->SpawnEnemy({5, 0, 0}, look, "Normal"), nullptr);
        Frames(2);
        EXPECT_EQ(board->InputLocked(), withFlyIn);
        if (withFlyIn) {
            Seconds(10);  // nothing but the end of the fly-in gives the input back
            EXPECT_TRUE(board->InputLocked());
            ASSERT_TRUE(endFlyIn);
            endFlyIn();
            EXPECT_FALSE(board->InputLocked());
        }
        // Met once, the look is introduced no more.
        ASSERT_NE(spawner->SpawnEnemy({-5, 0, 0}, look, "Normal"), nullptr);
        Frames(2);
        EXPECT_FALSE(board->InputLocked());
    }
}

// Each look wears its health bar at the height its drawing asks for, also when reused.
TEST_F(EnemyTest, HealthBarsSitWhereTheLookDataPutsThem) {
    WithSpawner();
    std::ifstream in(std::filesystem::path(OSTMERE_SOURCE_ROOT) / "assets/enemies/looks.json");
    const auto looks = nlohmann::json::parse(in)["looks"];
    const std::pair<Ostmere::EnemyVisualName, const char*> cases[] = {
        {Ostmere::EnemyVisualName::Chip, "Chip"}, {Ostmere::EnemyVisualName::Holk, "Holk"}};
    for (const auto& [look, name] : cases) {
        SCOPED_TRACE(name);
        auto* e = spawner->SpawnEnemy({5, 0, 0}, look, "Normal");
        ASSERT_TRUE(e && e->heathBar);
        const Engine::Vec3 at = e->heathBar->transform().localPosition();
        EXPECT_FLOAT_EQ(at.x, looks[name]["healthBarAt"][0].get<float>());
        EXPECT_FLOAT_EQ(at.y, looks[name]["healthBarAt"][1].get<float>());
    }
    EXPECT_NE(looks["Chip"]["healthBarAt"][1], looks["Holk"]["healthBarAt"][1]);
}

TEST_F(EnemyTest, AReusedEnemyGetsTheStatsOfTheNewWaveAndKeepsItsKind) {
    WithSpawner();
    StartMatch();
    gm->m_PlayerData.gameIndex = 1;
    gm->m_PlayerData.waveIndex = 0;
    auto* e = spawner->SpawnEnemy({5, 0, 0}, Ostmere::EnemyVisualName::Ben, "Tanker");
    Frames(2);
    EXPECT_EQ(e->health, 50);
    e->TakeDamege(1000);
    Seconds(0.3f);  // faded and back in the pool
    EXPECT_FALSE(e->gameObject().activeSelf());
    gm->m_PlayerData.waveIndex = 5;
    auto* again = spawner->SpawnEnemy({0, 6, 0}, Ostmere::EnemyVisualName::Ben, "Normal");
    EXPECT_EQ(again, e);
    EXPECT_FALSE(again->isdeath);
    EXPECT_EQ(again->enemyName, "Tanker");
    EXPECT_EQ(again->health, EnemyScaling::Health(false, 5, 50));
    EXPECT_EQ(again->damege, EnemyScaling::Damege(false, 5, 6));
    EXPECT_EQ(again->currentState, again->moveState.get());
    for (auto* s : again->sprites)
        EXPECT_FLOAT_EQ(s->color.a, 1.0f);
    EXPECT_EQ(again->transform().position(), (Engine::Vec3{0, 6, 0}));
}

TEST_F(EnemyTest, OverlappingFreezesEndInThePreFreezeStateAndOldTimersChangeNothing) {
    WithSpawner();
    StartMatch();
    auto* e = spawner->SpawnEnemy({8, 0, 0}, Ostmere::EnemyVisualName::Bob, "Normal");
    Frames(2);
    ASSERT_EQ(e->currentState, e->moveState.get());
    e->SwitchState(*e->idleState);
    Seconds(3);
    e->SwitchState(*e->idleState);  // a second freeze while frozen
    const Engine::Vec3 held = e->transform().position();
    Seconds(4.2f);  // the first freeze has run out
    EXPECT_EQ(e->currentState, e->idleState.get());
    EXPECT_EQ(e->transform().position(), held);
    Seconds(3);  // and the second
    EXPECT_EQ(e->currentState, e->moveState.get());
    Seconds(0.5f);
    EXPECT_LT(e->transform().position().x, held.x);  // walking again

    // A freeze that runs out after the enemy died and came back from the pool.
    e->SwitchState(*e->idleState);
    e->TakeDamege(100000);
    ASSERT_TRUE(e->isdeath);
    Seconds(0.3f);
    ASSERT_FALSE(e->gameObject().activeSelf());
    auto* again = spawner->SpawnEnemy({8, 0, 0}, Ostmere::EnemyVisualName::Bob, "Normal");
    ASSERT_EQ(again, e);
    again->SwitchState(*again->idleState);
    Seconds(3);
    again->SwitchState(*again->moveState);  // woken some other way
    Seconds(4.5f);                          // the old life's timer and this one's run out
    EXPECT_EQ(again->currentState, again->moveState.get());
    EXPECT_FALSE(again->enemyVisual->freezeFx->activeSelf());
}

TEST_F(EnemyTest, AFrozenStrikerStrikesAgainWithItsCountdownWhereItStopped) {
    WithSpawner();
    StartMatch();
    auto* e = spawner->SpawnEnemy({1, 0, 0}, Ostmere::EnemyVisualName::Bob, "Normal");
    Frames(2);
    e->SwitchState(*e->attackState);
    Seconds(0.5f);
    const float left = e->attackState->attackCountdown;
    e->SwitchState(*e->idleState);
    Seconds(3);
    EXPECT_FLOAT_EQ(e->attackState->attackCountdown, left);
    Seconds(4.1f);
    EXPECT_EQ(e->currentState, e->attackState.get());
}

// ---- the blow of each animation variant ----

class AnimTest : public CombatFixture {};

TEST_F(AnimTest, BlowsLandAfterTheVariantsDelayAndCancelOnlyByAttackComplete) {
    struct Case {
        Ostmere::EnemyVisualName look;
        float lands;
    } cases[] = {
        {Ostmere::EnemyVisualName::Bob, 0.35f},     {Ostmere::EnemyVisualName::Jim, 0.35f},
        {Ostmere::EnemyVisualName::Trashey, 0.35f}, {Ostmere::EnemyVisualName::Wuppy, 0.7f},
        {Ostmere::EnemyVisualName::Chip, 0.7f},     {Ostmere::EnemyVisualName::Gru, 0.7f}};
    for (const Case& c : cases) {
        SetUp();
        const std::string look = Ostmere::EnemyVisualNameText(c.look);
        Engine::GameObject* model = rt->Instantiate("EnemyModel_" + look);
        ASSERT_NE(model, nullptr) << look;
        auto* anim = model->GetComponent<Ostmere::EnemyAnim>();
        ASSERT_NE(anim, nullptr) << look;
        int landed = 0;
        anim->Movement();
        anim->Attack([&landed] { ++landed; });
        anim->MovementComplete();  // does not touch the blow
        Seconds(c.lands - 0.05f);
        EXPECT_EQ(landed, 0) << look;
        Seconds(0.1f);
        EXPECT_EQ(landed, 1) << look;

        anim->Attack([&landed] { ++landed; });
        Seconds(c.lands / 2);
        anim->AttackComplete();
        Seconds(1);
        EXPECT_EQ(landed, 1) << look << ": a cancelled blow never lands";

        anim->Attack([&landed] { landed += 10; });
        Seconds(c.lands / 2);
        anim->Attack([&landed] { ++landed; });  // a new attack replaces the swinging one
        Seconds(1);
        EXPECT_EQ(landed, 2) << look;
        TearDown();
    }
}

TEST(EnemyDictionaryTest, BrokenLooksFailEveryLookupNotOnlyTheFirst) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("ostmere-enemy-looks-" + std::to_string(::getpid()));
    fs::create_directories(root / "data");
    std::ofstream(root / "data" / "enemy_visuals.json") << R"({"looks": 3})";
    Engine::RuntimeOptions o;
    o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
    o.quietLog = true;
    o.resourceRoot = root;
    Engine::Runtime rt(o);
    EXPECT_THROW(Ostmere::EnemyDictionary::Records(), Engine::DataError);
    EXPECT_THROW(Ostmere::EnemyDictionary::Records(), Engine::DataError);  // not an empty list
    fs::remove_all(root);
}

}  // namespace
}  // namespace CombatTest
