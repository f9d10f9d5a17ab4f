// Turrets: which enemy a turret picks, when it fires, and the frenzy boost's real-time clock.
#include <cmath>

#include "combat/tower_visual.h"
#include "combat_fixture.h"

namespace CombatTest {
namespace {

using Ostmere::TowerFindEnemyState;

class TurretTest : public CombatFixture {};

// Each row gets a world of its own through the SetUp and TearDown calls in the loop. googletest
// also calls SetUp before the body and TearDown after it, so both must stand being run twice in a
// row.
TEST_F(TurretTest, TargetChoiceFollowsTheZoneAroundTheBaseAndTheTurretsOwnDistance) {
    struct Case {
        const char* what;
        Engine::Vec3 tower;
        float range;
        std::vector<Engine::Vec3> enemies;  // in creation order
        // In the first row the centre lies 3.7 from the base with a range of 3.5, so the collider
        // has to reach 0.2 inwards; at 4.0 the needed 0.5 is more than it has. In the third row
        // the enemies are 3.0 and about 1.12 from the turret, so index 1 wins although index 0 is
        // nearer to the base. In the last two rows the distances are 3.1 and 2.9 against a limit
        // of 3 x 1.0.
        int chosen;                         // index, -1 for none
    } cases[] = {
        // Overlapping the zone is enough to be found, whatever the centre.
        {"collider overlaps the zone, centre outside", {0, 0, 0}, 3.5f, {{3.7f, 0, 0}}, 0},
        {"wholly outside the zone", {0, 0, 0}, 3.5f, {{4.0f, 0, 0}}, -1},
        {"nearest to the turret, not to the base",
         {2, 0, 0},
         3.5f,
         {{-1.0f, 0, 0}, {1.5f, 1.0f, 0}},
         1},
        {"equal distances: the earlier collider", {0, 0, 0}, 3.5f, {{0, 2, 0}, {2, 0, 0}}, 0},
        {"inside the zone but 3 x range away", {3.5f, 0, 0}, 1.0f, {{0.4f, 0, 0}}, -1},
        {"inside the zone, just under 3 x range", {3.5f, 0, 0}, 1.0f, {{0.6f, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        auto& tower = Tower(c.tower, c.range, 1);
        std::vector<Engine::GameObject*> objs;
        for (auto p : c.enemies)
            objs.push_back(&StillEnemy(p).gameObject());
        Frames(1);
        TowerFindEnemyState::FindEnemy(tower);
        Engine::GameObject* want =
            c.chosen < 0 ? nullptr : objs[static_cast<std::size_t>(c.chosen)];
        EXPECT_EQ(tower.currentEnemy.Get(), want) << c.what;
        TearDown();
    }
}

TEST_F(TurretTest, AnEnemyWhoseCentreIsOutsideTheRangeIsDroppedAndNeverShot) {
    auto& tower = Tower({0, 0, 0}, 3.5f, 2);
    // Straight up needs no turn, and one second is twice the 0.5 s interval at rate 2, so neither
    // aiming nor the countdown can explain the missing shots.
    StillEnemy({0, 3.7f, 0});
    StartMatch();
    Seconds(1);
    // Found by every search, dropped by every attack frame: never shot.
    EXPECT_TRUE(shots.empty());
    (void)tower;
}

TEST_F(TurretTest, ShotsAreOneOverTheRateApartAndTwiceAsOftenFromTheShotAfterABoost) {
    auto& tower = Tower({0, 0, 0}, 3.5f, 2);
    StillEnemy({0, 2, 0});  // straight up: already on target
    StartMatch();
    Seconds(1.6f);
    ASSERT_GE(shots.size(), 3u);
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - shots[i - 1], 0.5, 1.5 / 60) << i;
    tower.BoostStat();
    // Index of the first shot after the boost. At least three shots were asserted above, so
    // shots[before - 1] below is in range.
    const std::size_t before = shots.size();
    // The running interval takes at most 0.5 s and the remaining 1.1 s hold four more of 0.25 s,
    // so four new shots fit with one to spare.
    Seconds(1.6f);
    ASSERT_GE(shots.size(), before + 4);
    // The interval running when the boost began is not shortened.
    EXPECT_NEAR(shots[before] - shots[before - 1], 0.5, 1.5 / 60);
    for (std::size_t i = before + 1; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - shots[i - 1], 0.25, 1.5 / 60) << i;
}

TEST_F(TurretTest, NoShotWhileTurningAndTheCountdownRunsMeanwhile) {
    auto& tower = Tower({0, 0, 0}, 3.5f, 1);
    StillEnemy({0, -2, 0});  // straight behind: half a turn at 400 degrees a second
    StartMatch();
    Frames(3);  // idle -> search -> found -> attack
    const double start = rt->time().time();
    Seconds(0.4f);
    EXPECT_TRUE(shots.empty());
    Seconds(0.2f);
    ASSERT_EQ(shots.size(), 1u);
    // Half a turn takes 180 / 400 = 0.45 s, so the shot falls between the two checks at 0.4 s and
    // 0.6 s. A countdown that began only after the turn would push it later.
    EXPECT_NEAR(shots[0] - start, 180.0 / 400.0, 2.5 / 60);
    // DeltaAngle compares around the circle, so a rotation stored as -180 passes as well as 180.
    EXPECT_LT(
        std::fabs(Engine::Mathf::DeltaAngle(tower.visualParent->transform().rotationZ(), 180.0f)),
        1.0f);
}

TEST_F(TurretTest, AHeldTurretGoesIdleAtOnceAndFightsAgainWhenReleased) {
    auto& tower = Tower({0, 0, 0}, 3.5f, 2);
    StillEnemy({0, 2, 0});
    StartMatch();
    Seconds(0.3f);
    tower.IsPush(true);
    Frames(1);
    EXPECT_EQ(tower.currentState, tower.idleState.get());
    const std::size_t held = shots.size();
    Seconds(1);
    EXPECT_EQ(shots.size(), held);
    tower.IsPush(false);
    Seconds(1);
    EXPECT_GT(shots.size(), held);
    board->matchEnd = true;
    Frames(1);
    EXPECT_EQ(tower.currentState, tower.idleState.get());
}

TEST_F(TurretTest, BoostRunsOnRealTimeEvenAtTimeScaleZero) {
    struct Case {
        int calls;
        // A second call during a running boost adds 5 s instead of starting again: 19.5 + 5 =
        // 24.5. The checks 0.1 s before and 0.1 s after that moment bracket the end.
        float lasts;
    } cases[] = {{1, 19.5f}, {2, 24.5f}};
    for (const Case& c : cases) {
        SetUp();
        auto& tower = Tower({0, 0, 0}, 3.5f, 1);
        rt->time().SetTimeScale(0);
        for (int i = 0; i < c.calls; ++i)
            tower.BoostStat();
        // Two calls lengthen the boost but do not stack it: the base rate 1 is doubled once, to 2.
        EXPECT_FLOAT_EQ(tower.AttackRate(), 2.0f);
        Seconds(c.lasts - 0.1f);
        EXPECT_TRUE(tower.towerBoost.boosting) << c.calls;
        Seconds(0.2f);
        EXPECT_FALSE(tower.towerBoost.boosting) << c.calls;
        EXPECT_FLOAT_EQ(tower.AttackRate(), 1.0f);
        // A later call starts a fresh boost.
        tower.BoostStat();
        EXPECT_FLOAT_EQ(tower.towerBoost.currenTime, 19.5f);
        TearDown();
    }
}

TEST_F(TurretTest, TimeScaleZeroStopsAimingAndFiring) {
    Tower({0, 0, 0}, 3.5f, 2);
    StillEnemy({0, 2, 0});
    StartMatch();
    Seconds(0.2f);
    const std::size_t n = shots.size();
    rt->time().SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(shots.size(), n);
}

TEST_F(TurretTest, TheAimFollowsEveryChangeOfTheDirectionToTheEnemy) {
    auto& tower = Tower({0, 0, 0}, 3.5f, 1);
    Frames(1);
    Ostmere::TowerVisual* visual = tower.towerVisual.Get();
    ASSERT_NE(visual, nullptr);
    Engine::Transform& pivot = visual->visualParent.Get()->transform();
    pivot.SetLocalPosition({0, 0, 0});
    Engine::Transform& enemy = StillEnemy({-2, 1, 0}).transform();
    struct Step {
        const char* what;
        Engine::Vec3 enemyAt, towerAt;
        bool overwrite = false;  // something else wrote the aim in between
    } steps[] = {
        {"first look", {-2, 1, 0}, {0, 0, 0}},
        {"nothing moved", {-2, 1, 0}, {0, 0, 0}},
        {"the enemy moved along x", {-2.5f, 1, 0}, {0, 0, 0}},
        {"the enemy moved along y", {-2.5f, -1, 0}, {0, 0, 0}},
        {"level with the pivot", {-2.5f, 0.0f, 0}, {0, 0, 0}},
        {"level, from below zero", {-2.5f, -0.0f, 0}, {0, 0, 0}},
        {"the turret moved", {-2.5f, -0.0f, 0}, {0.5f, 0.25f, 0}},
        {"the aim was written meanwhile", {-2.5f, -0.0f, 0}, {0.5f, 0.25f, 0}, true},
    };
    for (const Step& s : steps) {
        enemy.SetPosition(s.enemyAt);
        tower.transform().SetPosition(s.towerAt);
        if (s.overwrite) visual->toRotation = 12345;
        visual->LookAtEnemy(enemy.gameObject());
        const Engine::Vec3 d = enemy.position() - pivot.position();
        // Compared exactly, and the sign of zero counts: atan2(0, -2.5) is 180 degrees and
        // atan2(-0, -2.5) is -180, giving 90 and -270. A shortcut that compares positions with ==
        // would take the two for equal and keep the old aim.
        EXPECT_EQ(visual->toRotation, std::atan2(d.y, d.x) * Engine::kRad2Deg - 90.0f) << s.what;
    }
}

TEST_F(TurretTest, MergeHintGlowsAndStops) {
    auto& tower = Tower({0, 0, 0}, 3.5f, 1);
    Frames(1);
    auto* glow = tower.towerVisual->cadVfx.Get();
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->activeSelf());
    tower.ShowCadGlow();
    EXPECT_TRUE(tower.IsShowCadGlow());
    rt->time().SetTimeScale(0);  // the pulse runs on real time
    Seconds(0.2f);
    EXPECT_GT(glow->transform().localScale().x, 1.01f);
    // Stopping works at once, with no frame in between: the glow is hidden and its scale, left
    // somewhere in the pulse, is back at 1.
    tower.ShowOffCadGlow();
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FLOAT_EQ(glow->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace CombatTest
