/*
 * Checks particle emission, ageing, appearance and randomness by stepping a real runtime and
 * reading the live particles back. MakeBurst builds a system that fires one burst at time 0 and
 * waits for Play; tests then advance it with Frames, or with Simulate for an exact span. Emission
 * happens inside a step, so a step has to follow Play before the particles are read.
 */
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "support/test_canvas.h"

namespace {

using Engine::Color;
using Engine::ParticleSystem;

class ParticlesTest : public ::testing::Test {
  protected:
    static Engine::RuntimeOptions Options(std::uint64_t seed = 7) {
        Engine::RuntimeOptions o;
        o.referenceCanvas = TestSupport::kTestCanvas;
        o.quietLog = true;
        o.seed = seed;
        return o;
    }
    Engine::Runtime rt{Options()};
    ParticleSystem& MakeBurst(int count, float lifetime) {
        auto& go = rt.CreateObject("fx");
        auto& ps = go.AddComponent<ParticleSystem>();
        // Cleared after AddComponent, which is still early enough: the first test steps two frames
        // and expects no particles until Play.
        ps.playOnAwake = false;
        ps.bursts = {{0, count}};
        ps.lifetimeMin = ps.lifetimeMax = lifetime;
        ps.maxParticles = 32;
        ps.duration = 0.25f;
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Step();
    }
};

TEST_F(ParticlesTest, BurstEmitsOnPlayAndParticlesExpireAfterTheirLifetime) {
    ParticleSystem& ps = MakeBurst(10, 0.5f);
    Frames(2);
    EXPECT_EQ(ps.particleCount(), 0) << "nothing before Play";
    ps.Play();
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 10);
    Frames(25);  // 0.43 s more: still alive
    EXPECT_EQ(ps.particleCount(), 10);
    // 36 frames have now run since Play, 0.6 s at 60 a second, which is past the 0.5 s lifetime.
    Frames(10);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticlesTest, PlayRestartsAndBurstsFireAgainWithoutGrowingTheStore) {
    ParticleSystem& ps = MakeBurst(8, 10);
    ps.Play();
    Frames(1);
    const auto* storage = ps.particles().data();
    // Play leaves living particles in place, and with a 10 s lifetime none expire, so the count
    // climbs 8, 16, 24, 32.
    ps.Play();
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 16);
    ps.Play();
    Frames(1);
    ps.Play();
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 32) << "capped at maxParticles";
    EXPECT_EQ(ps.particles().data(), storage) << "reserved once, never reallocated";
    ps.Stop(true, true);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticlesTest, ColourAndSizeFollowTheLifeCurves) {
    ParticleSystem& ps = MakeBurst(1, 1);
    ps.sizeMin = ps.sizeMax = 0.5f;
    ps.colorOverLife = Engine::LifeGradient::Linear(Color(1, 1, 1, 1), Color(1, 0, 0, 0));
    ps.sizeOverLife = Engine::LifeCurve::Linear(1, 2);
    ps.speedMin = ps.speedMax = 0;
    ps.Play();
    rt.Step(0);  // emitted at age 0
    ASSERT_EQ(ps.particleCount(), 1);
    // Half of the 1 s life: green and alpha are halfway from 1 to 0, and the size is 0.5 times the
    // curve's 1.5, which is 0.75.
    ps.Simulate(0.5f);
    const auto& p = ps.particles()[0];
    Color c = ps.CurrentColor(p);
    EXPECT_NEAR(c.g, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_NEAR(ps.CurrentSize(p), 0.75f, 1e-4f);
}

TEST_F(ParticlesTest, GravityAndWorldSpaceKeepParticlesWhereTheyWereEmitted) {
    ParticleSystem& ps = MakeBurst(1, 5);
    ps.speedMin = ps.speedMax = 0;
    ps.gravity = {0, -10};
    ps.gameObject().transform().SetPosition({2, 3, 0});
    ps.Play();
    rt.Step(0);
    ps.gameObject().transform().SetPosition({-5, -5, 0});  // the emitter moves away
    ps.Simulate(1.0f);
    Engine::Vec2 at = ps.WorldPosition(ps.particles()[0]);
    EXPECT_NEAR(at.x, 2, 1e-4f);
    // The drop is 10 because gravity changes the velocity before the position moves in a single 1
    // s step. Many small steps would bring it towards 5.
    EXPECT_NEAR(at.y, 3 - 10, 1e-3f);
}

TEST_F(ParticlesTest, ContinuousEmissionFollowsTheRateAndStops) {
    auto& ps = rt.CreateObject("smoke").AddComponent<ParticleSystem>();
    ps.rateOverTime = 30;
    ps.duration = 1;
    ps.looping = true;
    // Outlasts the test, so the count equals what was emitted: 1 s at 30 a second.
    ps.lifetimeMin = ps.lifetimeMax = 100;
    ps.maxParticles = 1000;
    Frames(60);  // played on awake
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    // Without the two flags used above, Stop ends emission but keeps the living particles.
    ps.Stop();
    Frames(60);
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    EXPECT_TRUE(ps.IsAlive());
}

TEST_F(ParticlesTest, TimeScaleZeroFreezesEffects) {
    ParticleSystem& ps = MakeBurst(3, 0.1f);
    ps.Play();
    Frames(1);
    rt.time().SetTimeScale(0);
    // Half a second, five times the lifetime, would expire all three if time ran.
    Frames(30);
    EXPECT_EQ(ps.particleCount(), 3);
}

TEST(Particles, SameSeedSameParticlesAndTheGameDiceAreUntouched) {
    auto run = [](std::uint64_t seed, std::uint64_t* gameDraw) {
        Engine::RuntimeOptions o;
        o.referenceCanvas = TestSupport::kTestCanvas;
        o.quietLog = true;
        o.seed = seed;
        Engine::Runtime rt(o);
        auto& ps = rt.CreateObject("fx").AddComponent<ParticleSystem>();
        ps.bursts = {{0, 5}};
        for (int i = 0; i < 10; ++i)
            rt.Step();
        *gameDraw = rt.random().NextU64();
        return ps.WorldPosition(ps.particles()[3]);
    };
    std::uint64_t a = 0, b = 0, c = 0;
    Engine::Vec2 p1 = run(11, &a), p2 = run(11, &b);
    run(12, &c);
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(a, b);
    Engine::RuntimeOptions o;
    o.referenceCanvas = TestSupport::kTestCanvas;
    o.seed = 11;
    o.quietLog = true;
    Engine::Runtime plain(o);
    EXPECT_EQ(plain.random().NextU64(), a) << "effects draw from their own generator";
}

}  // namespace
