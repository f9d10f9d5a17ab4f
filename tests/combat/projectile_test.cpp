// Projectiles: the unnormalised flight, the pool on a miss, one hit per flight.
#include "combat_fixture.h"

namespace CombatTest {
namespace {

class ProjectileTest : public CombatFixture {
  protected:
    Ostmere::BulletBase& Shot(Engine::Vec3 from) {
        Engine::GameObject* o =
            Ostmere::ObjectPoolerManager::Instance()->CreateInstance("Bullet_Cannon");
        o->transform().SetPosition(from);
        return *o->GetComponent<Ostmere::BulletBase>();
    }
    // A target the shot is aimed at but cannot touch (on another layer).
    Engine::GameObject& Marker(Engine::Vec3 at) {
        auto& m = rt->CreateObject("Marker");
        m.transform().SetPosition(at);
        return m;
    }
};

TEST_F(ProjectileTest, EveryShotReachesItsLaunchPointAfterOneSixthOfASecond) {
    for (float distance : {3.0f, 0.5f}) {
        SetUp();
        auto& shot = Shot({0, 0, 0});
        Frames(1);
        shot.Initialized(Marker({distance, 0, 0}), 5);  // first step at once
        Frames(9);                                      // 10 steps of 1/60 s
        EXPECT_NEAR(shot.transform().position().x, distance, 1e-3f) << distance;
        TearDown();
    }
}

TEST_F(ProjectileTest, AMissGoesBackToItsPoolAfterTwoSeconds) {
    auto& shot = Shot({0, 0, 0});
    shot.Initialized(Marker({1, 0, 0}), 5);
    Seconds(1.95f);
    EXPECT_TRUE(shot.gameObject().activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(shot.gameObject().activeSelf());
    auto* pools = Ostmere::ObjectPoolerManager::Instance();
    EXPECT_EQ(pools->GetFromPool("Bullet_Cannon"), &shot.gameObject());
}

TEST_F(ProjectileTest, TwoEnemiesTouchedTogetherTakeOneHit) {
    StartMatch();
    auto& a = StillEnemy({1, 0.1f, 0}, 100);
    auto& b = StillEnemy({1, -0.1f, 0}, 100);
    auto& shot = Shot({0, 0, 0});
    Frames(1);
    shot.Initialized(a.gameObject(), 7);
    Seconds(0.5f);
    EXPECT_EQ((100 - a.health) + (100 - b.health), 7);
    EXPECT_FALSE(shot.gameObject().activeSelf());
}

TEST_F(ProjectileTest, NoDamageOnceTheMatchHasEnded) {
    StartMatch();
    auto& a = StillEnemy({1, 0, 0}, 100);
    auto& shot = Shot({0, 0, 0});
    Frames(1);
    board->matchEnd = true;
    shot.Initialized(a.gameObject(), 7);
    Seconds(0.5f);
    EXPECT_EQ(a.health, 100);
    EXPECT_TRUE(shot.gameObject().activeSelf());  // flies on until its time is up
}

}  // namespace
}  // namespace CombatTest
