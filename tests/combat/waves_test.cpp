// Levels and waves: the release schedule, the spawn arcs, the reward look-ups, the level choice,
// the once-per-installation analytics event and the designer data's checks.
#include <algorithm>
#include <cmath>

#include "combat/enemy_creater.h"
#include "combat/level_data.h"
#include "combat_fixture.h"
#include "core/event_manager.h"
#include "core/service_links.h"
#include "engine/core/json_data.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"

namespace CombatTest {
namespace {

using Ostmere::EnemyArmy;
using Ostmere::EnemyType;
using Ostmere::EnemyVisualName;
using Ostmere::LevelSO;
using Ostmere::Wave;

TEST(SpawnPointTest, PointsLieOnTheParabolicArcsAndBossesComeFromAbove) {
    struct Case {
        // x0 is the share of the arc's half width and sign picks the arc. With radius 10, x0 = 0.6
        // gives x = 6 and y = 10 * (1 - 0.36) = 6.4; sign 0.3 turns it to -6.4 unless a boss is
        // asked for. At x0 = -1 both arcs meet at y = 0.
        float x0, sign;
        bool boss;
        Engine::Vec3 want;
    } cases[] = {
        {0.6f, 0.3f, false, {6, -6.4f, 0}},
        {0.6f, 0.3f, true, {6, 6.4f, 0}},
        {0.6f, 0.7f, false, {6, 6.4f, 0}},
        {-1.0f, 0.9f, false, {-10, 0, 0}},
    };
    for (const Case& c : cases) {
        Engine::Vec3 p = Ostmere::SpawnPointFor(c.x0, c.sign, 10, c.boss);
        EXPECT_NEAR(p.x, c.want.x, 1e-4f);
        EXPECT_NEAR(p.y, c.want.y, 1e-4f) << c.x0 << " " << c.sign << " " << c.boss;
        EXPECT_EQ(p.z, 0.0f);
    }
}

// The battle's spawner leaves out the lower arc and the arcs' flat ends: every monster comes from
// above, from within the given share of the arc's width, and bosses as always from above.
TEST(SpawnPointTest, ASpawnerWithoutTheLowerArcAndTheFlatEndsBringsMonstersFromAbove) {
    // A fixed seed gives the same 2000 points on each run, so the width check below cannot pass on
    // one run and fail on another.
    Engine::Random rng(7);
    float widest = 0;
    for (int i = 0; i < 2000; ++i) {
        Engine::Vec3 p = Ostmere::RandomSpawnPoint(rng, 10, true, 0.8f);
        ASSERT_GE(p.y, 0.0f);
        ASSERT_LE(std::fabs(p.x), 8.0f + 1e-4f);
        EXPECT_NEAR(p.y, 10.0f * (1.0f - (p.x / 10.0f) * (p.x / 10.0f)), 1e-3f);
        widest = std::max(widest, std::fabs(p.x));
    }
    EXPECT_GT(widest, 7.5f);  // the whole allowed width is used
}

// Builds a spawner on levels made in the test and writes down the analytics it sends, so schedules
// and rewards can be checked with small numbers.
class WavesTest : public CombatFixture {
  protected:
    Ostmere::EnemyCreater* spawner = nullptr;
    std::vector<std::string> analytics;

    static LevelSO Level(std::vector<Wave> waves) {
        LevelSO l;
        l.waves = std::move(waves);
        return l;
    }
    static Wave OneWave(std::vector<EnemyArmy> armies, float win = 1, float lose = 1,
                        float earn = 1) {
        Wave w;
        w.enemyArmies = std::move(armies);
        w.rewardWin = win;
        w.rewardLose = lose;
        w.constEarn = earn;
        w.timeMiddleWave = 1;
        return w;
    }
    void Spawner(std::vector<LevelSO> levels) {
        // Set before the EnemyCreater exists, so events it sends while starting are recorded too.
        // The handler holds this and therefore must not be called after the test object is gone.
        // It notes just the first parameter, and std::get throws if that value is not a string.
        Ostmere::AnalyticsLinks::Current().sendNormalEvent =
            [this](const std::string& name, const Ostmere::Platform::AnalyticsParameters& p) {
                analytics.push_back(
                    name + ":" +
                    (p.empty() ? "" : p[0].name + "=" + std::get<std::string>(p[0].value)));
            };
        auto& o = rt->CreateObject("EnemyCreater");
        auto& holder = rt->CreateObject("EnemyHolder", &o);
        spawner = &o.AddComponent<Ostmere::EnemyCreater>();
        spawner->enemyHolder = holder.SelfRef();
        spawner->enemySOs = {{"Normal", 1, {}, 1, 20, 4, 0.0f, 0, 1.0f},
                             {"Boss", 1, {}, 1, 100, 10, 0.0f, 0, 1.0f}};
        spawner->levelSOs = std::move(levels);
    }
};

TEST_F(WavesTest, AnArmyReleasesAtStartDelayPlusMultiplesOfItsDelay) {
    Spawner({Level({OneWave({{EnemyType::Normal, EnemyVisualName::Bob, 3, 1.0f, 0.5f}})})});
    int started = 0;
    auto onStartNewWave1 =
        Ostmere::EventManager::OnStartNewWave().Connect([&](int, int total) { started = total; });
    Frames(1);
    Seconds(0.3f);  // the level's opening wait
    EXPECT_EQ(started, 3);
    const double waveStart = rt->time().time();
    std::vector<double> releases;
    std::size_t seen = 0;
    // 200 frames at 60 a second are about 3.3 s, well past the last release at 2.0 s, so a fourth
    // monster would show up in the count.
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        const auto n = spawner->enemyHolder->children().size();
        // The holder's child count gives the release times: a new child gets the time of the frame
        // in which it is first seen. This works while no monster leaves the holder.
        for (; seen < n; ++seen)
            releases.push_back(rt->time().time() - waveStart);
    }
    ASSERT_EQ(releases.size(), 3u);
    const double want[] = {1.0, 1.5, 2.0};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(releases[k], want[k], 1.5 / 60) << k;
}

TEST_F(WavesTest, AWaveEndsOnItsLastDeathAndAdvancesTheIndex) {
    Spawner({Level({OneWave({{EnemyType::Normal, EnemyVisualName::Bob, 3, 0, 0.1f},
                             {EnemyType::Normal, EnemyVisualName::Chip, 2, 0, 0.1f}}),
                    OneWave({})})});
    int completed = 0;
    auto onWaveComplete2 = Ostmere::EventManager::OnWaveComplete().Connect([&] { ++completed; });
    StartMatch();
    Seconds(1);
    std::vector<Ostmere::EnemyController*> alive;
    spawner->GetAllEnemyAlive(alive);
    ASSERT_EQ(alive.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i)
        alive[i]->TakeDamege(1000);
    Frames(2);
    EXPECT_EQ(completed, 0);
    alive[4]->TakeDamege(1000);
    Frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(gm->WaveIndex(), 1);
    // The vector still holds the five old pointers, so GetAllEnemyAlive has to replace its content
    // rather than append. The next wave has no army that could fill it again.
    spawner->GetAllEnemyAlive(alive);
    EXPECT_TRUE(alive.empty());
}

TEST_F(WavesTest, RewardLookUpsClampTheLevelAndReadThePreviousLevelAfterItsLastWave) {
    std::vector<LevelSO> levels;
    // Each reward spells its place: 203 is level 2, wave index 3 of the win rewards, 2003 the same
    // place of the lose rewards, and 52 is level 5, wave index 2 of the earnings. A wrong look-up
    // thus shows which entry it read.
    for (int l = 1; l <= 5; ++l) {
        std::vector<Wave> waves;
        for (int w = 0; w < 10; ++w)
            waves.push_back(OneWave({}, 100.0f * l + w, 1000.0f * l + w, 10.0f * l + w));
        levels.push_back(Level(waves));
    }
    Spawner(levels);
    // The win look-up gets the index after the step to the next wave and goes one back, while the
    // lose look-up below reads the index as given.
    EXPECT_FLOAT_EQ(spawner->GetWinReward(2, 4), 203);  // wave index 3 just won
    EXPECT_FLOAT_EQ(spawner->GetWinReward(3, 0), 208);  // level 2's ninth wave
    EXPECT_FLOAT_EQ(spawner->GetLoseReward(2, 3), 2003);
    EXPECT_FLOAT_EQ(spawner->GetConstEarn(7, 2), 52);  // game 7 of 5 levels: level 5
    // LevelFor counts levels from 1 and returns a pointer into levelSOs, so replacing or growing
    // that vector can leave earlier results dangling.
    EXPECT_EQ(spawner->LevelFor(7), &spawner->levelSOs[4]);
    EXPECT_EQ(spawner->LevelFor(1), &spawner->levelSOs[0]);
}

TEST_F(WavesTest, StartLevelIsReportedOncePerInstallation) {
    Spawner({Level({OneWave({}), OneWave({})})});
    Seconds(0.5f);
    // An extra call on top of the level's own start. The stored WasStartedWave1 value stands for
    // the whole installation, so the count below stays at one.
    spawner->FireBaseCheck();
    ASSERT_FALSE(analytics.empty());
    EXPECT_EQ(analytics.front(), "Start_Level_1:StartLevel=1");
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "Start_Level_1:StartLevel=1"), 1);
    EXPECT_EQ(rt->prefs().GetInt("WasStartedWave1"), 1);
}

TEST(LevelDataTest, BrokenLevelsAreRefusedWithTheirPlace) {
    const std::string army =
        R"({"enemyType":"Normal","enemyVisualName":"Bob","amount":1,"startDelay":0,"delayTime":1})";
    auto wave = [&](const std::string& a) {
        return R"({"enemyArmies":[)" + a +
               R"(],"rewardWin":1,"rewardLose":1,"timeMiddleWave":1,"constEarn":1})";
    };
    // Repeats one wave n times, so a fault in the army text sits in all ten waves and the reported
    // pointer must name the first, index 0.
    auto level = [&](int n, const std::string& a) {
        std::string waves;
        for (int i = 0; i < n; ++i)
            waves += (i ? "," : "") + wave(a);
        return R"({"levels":[{"waves":[)" + waves + "]}]}";
    };
    // The unchanged text has to parse, which shows that the cases below are refused for their one
    // difference and not for something in the builders.
    EXPECT_EQ(Ostmere::ParseLevelSOs(level(10, army), "levels.json").size(), 1u);
    struct Case {
        std::string text;
        std::string pointer;
    } cases[] = {
        {level(9, army), "/levels/0/waves"},
        {level(
             10,
             R"({"enemyType":"Dragon","enemyVisualName":"Bob","amount":1,"startDelay":0,"delayTime":1})"),
         "/levels/0/waves/0/enemyArmies/0/enemyType"},
        {level(
             10,
             R"({"enemyType":"Normal","enemyVisualName":"Bob","amount":-1,"startDelay":0,"delayTime":1})"),
         "/levels/0/waves/0/enemyArmies/0/amount"},
        {R"({"levels":[]})", "/levels"},
    };
    for (const Case& c : cases) {
        try {
            Ostmere::ParseLevelSOs(c.text, "levels.json");
            ADD_FAILURE() << c.pointer;
        } catch (const Engine::DataError& e) {
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_EQ(e.file(), "levels.json");
        }
    }
}

TEST(LevelDataTest, ShippedDataIsCompleteAndBossesComeInWavesFiveAndTen) {
    auto levels = Ostmere::LoadLevelSOs(std::string(OSTMERE_SOURCE_ROOT) + "/data/levels.json");
    ASSERT_GE(levels.size(), 20u);
    for (const auto& l : levels) {
        // Indices 4 and 9 are the fifth and tenth wave. The reads are unchecked, so each level
        // must hold at least ten waves.
        EXPECT_TRUE(l.waves[4].HaveBoss());
        EXPECT_TRUE(l.waves[9].HaveBoss());
        EXPECT_FALSE(l.waves[0].HaveBoss());
    }
    auto looks =
        Ostmere::LoadEnemyVisualSOs(std::string(OSTMERE_SOURCE_ROOT) + "/data/enemy_visuals.json");
    EXPECT_EQ(looks.size(), 15u);
    auto kinds = Ostmere::LoadEnemySOs(std::string(OSTMERE_SOURCE_ROOT) + "/data/enemies.json");
    EXPECT_EQ(kinds.size(), 4u);
}

}  // namespace
}  // namespace CombatTest
