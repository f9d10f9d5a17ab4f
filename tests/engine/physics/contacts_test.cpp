// Begin-contact callbacks: who reports, how often, across which layers, and what callbacks may do.
#include "engine/physics/physics_fixture.h"

#include <cmath>

namespace PhysicsTest {
namespace {

using Log = std::vector<std::string>;

struct PairCase {
    const char* label;
    std::optional<RigidbodyType2D> bodyA, bodyB;
    bool triggerA;
    Log expected;
};

class PairKinds : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

// "a" is carried onto "b" by its transform, then both rest there; a contact reports once, to
// both objects, and only when one side has a rigidbody of any type.
TEST_P(PairKinds, ReportOnceWhenEitherSideHasABody) {
    const PairCase& c = GetParam();
    GameObject& a = Make("a", {.at = {-3, 0}, .trigger = c.triggerA, .body = c.bodyA});
    Make("b", {.at = {0, 0}, .body = c.bodyB});
    Frames(2);
    EXPECT_TRUE(log.empty());
    a.transform().SetPosition({0.4f, 0, 0});
    Frames(30);
    EXPECT_EQ(log, c.expected);
}

const Log kTrigger{"trigger a<-b", "trigger b<-a"};
const Log kCollision{"collision a<-b", "collision b<-a"};
using RT = RigidbodyType2D;
INSTANTIATE_TEST_SUITE_P(
    Contacts, PairKinds,
    ::testing::Values(
        PairCase{"static_colliders", {}, {}, true, {}},
        PairCase{"kinematic_trigger_vs_static", RT::Kinematic, {}, true, kTrigger},
        PairCase{"kinematic_vs_static", RT::Kinematic, {}, false, kCollision},
        PairCase{"static_trigger_vs_kinematic", {}, RT::Kinematic, true, kTrigger},
        PairCase{"kinematic_vs_kinematic", RT::Kinematic, RT::Kinematic, false, kCollision},
        PairCase{"dynamic_vs_static", RT::Dynamic, {}, false, kCollision},
        PairCase{"dynamic_trigger_vs_dynamic", RT::Dynamic, RT::Dynamic, true, kTrigger},
        PairCase{"static_body_vs_static", RT::Static, {}, false, kCollision}),
    [](const auto& info) { return std::string(info.param.label); });

// Where a contact begins: at the shapes themselves (a box's skin included), not their bounding
// boxes, on a turned box's edges and corners and around a circle, a whisker inside and outside.
TEST_F(PhysicsFixture, ContactBeginsAtTheShapesReach) {
    constexpr float kSkin = 0.01f;  // Box2D's polygon skin
    constexpr float kProbe = 0.25f;
    constexpr float kWhisker = 0.02f;
    const float angle = 30 * Engine::kDeg2Rad;
    auto onBox = [&](float x, float y) {  // a point of the box's own frame, in the world
        return Vec2{x * std::cos(angle) - y * std::sin(angle),
                    x * std::sin(angle) + y * std::cos(angle)};
    };
    const float edge = 1 + kProbe + kSkin;
    const float corner = (kProbe + kSkin) / std::sqrt(2.0f);
    const float diagonalWhisker = kWhisker / std::sqrt(2.0f);
    struct Case {
        const char* label;
        Vec2 at;
        bool touches;
    };
    const Case cases[] = {
        {"box edge, outside", onBox(edge + kWhisker, 0.3f), false},
        {"box edge, inside", onBox(edge - kWhisker, 0.3f), true},
        {"box corner, outside", onBox(1 + corner + diagonalWhisker, -1 - corner - diagonalWhisker),
         false},
        {"box corner, inside", onBox(1 + corner - diagonalWhisker, -1 - corner + diagonalWhisker),
         true},
        {"box, deep inside", onBox(0.2f, -0.1f), true},
        {"circle, outside", {5, 0.5f + kProbe + kWhisker}, false},
        {"circle, inside", {5 - 0.5f - kProbe + kWhisker, 0}, true},
    };
    GameObject& box = Make("box", {.at = {0, 0}, .size = Vec2{2, 2}, .logContacts = false});
    box.transform().SetLocalEulerAngles({0, 0, 30});
    Make("ring", {.at = {5, 0}, .radius = 0.5f, .logContacts = false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        GameObject& probe = Make(
            "probe",
            {.at = c.at, .radius = kProbe, .trigger = true, .body = RigidbodyType2D::Kinematic});
        Frames(2);
        EXPECT_EQ(!log.empty(), c.touches);
        // Queries test the bare shapes: a probe reaching past the skin only.
        const float reach = c.touches ? kProbe + kSkin : kProbe;
        EXPECT_EQ(world.OverlapCircleAll(c.at, reach - kSkin / 2).size() > 1, c.touches);
        rt.Destroy(probe);
        Frames(1);
    }
}

// Neither body moves, yet the pair's verdict changes: a resting pair must be judged again when its
// shape, its body or its layer changes, not only when its pose does. "a" and "b" start at rest;
// the change may step frames of its own; the log counts both sides' begins.
TEST_F(PhysicsFixture, RestingPairIsJudgedAgainWhenAnythingButThePoseChanges) {
    layers.IgnoreLayerCollision(6, 7);
    struct Case {
        const char* label;
        BodySetup a, b;
        std::function<void(GameObject& a, GameObject& b)> change;
        std::size_t before, after;
    };
    const BodySetup probe{.trigger = true, .body = RigidbodyType2D::Kinematic, .layer = 8};
    auto beside = [](float x) { return BodySetup{.at = {x, 0}, .layer = 7}; };
    auto rb = [](GameObject& o) { return o.GetComponent<Engine::Rigidbody2D>(); };
    auto circle = [](GameObject& o) { return o.GetComponent<Engine::CircleCollider2D>(); };
    const Case cases[] = {
        {"grown into reach", probe, beside(1.5f),
         [&](GameObject&, GameObject& b) { circle(b)->SetRadius(1.2f); }, 0, 2},
        {"shrunk out of reach and grown back", probe, beside(0.8f),
         [&](GameObject&, GameObject& b) {
             circle(b)->SetRadius(0.1f);
             Frames(2);
             circle(b)->SetRadius(0.5f);
         },
         2, 4},
        {"offset into reach", probe, beside(1.5f),
         [&](GameObject&, GameObject& b) {
             b.GetComponent<Collider2D>()->SetOffset({-0.6f, 0});
         },
         0, 2},
        {"turned into reach",
         {.size = Vec2{2, 0.2f}, .trigger = true, .body = RigidbodyType2D::Kinematic, .layer = 8},
         {.at = {0, 0.9f}, .radius = 0.3f, .layer = 7},
         [&](GameObject& a, GameObject&) {
             a.transform().SetLocalEulerAngles({0, 0, 90});
         },
         0,
         2},
        {"rigidbody switched off and on", probe, beside(0.8f),
         [&](GameObject& a, GameObject&) {
             rb(a)->SetEnabled(false);  // two static colliders: the pair ends
             Frames(2);
             rb(a)->SetEnabled(true);
         },
         2, 4},
        {"rigidbody added to a static collider",
         {.trigger = true, .layer = 8},
         beside(0.8f),
         [&](GameObject& a, GameObject&) {
             a.AddComponent<Engine::Rigidbody2D>(RigidbodyType2D::Kinematic);
         },
         0,
         2},
        {"not simulated, then simulated", probe, beside(0.8f),
         [&](GameObject& a, GameObject&) {
             rb(a)->SetSimulated(false);
             Frames(2);
             rb(a)->SetSimulated(true);
         },
         2, 4},
        {"moved to an ignored layer and back", probe, beside(0.8f),
         [&](GameObject& a, GameObject&) {
             a.SetLayer(6);
             Frames(2);
             a.SetLayer(8);
         },
         2, 4},
        {"collider added on an ignored layer, the layer set back before a step", probe,
         beside(0.8f),
         [&](GameObject& a, GameObject&) {
             a.transform().SetPosition(a.transform().position() + Engine::Vec3{0.01f, 0, 0});
             Frames(1);  // synced on layer 8 first
             a.SetLayer(6);
             a.AddComponent<Engine::CircleCollider2D>(0.5f);
             a.SetLayer(8);
         },
         2, 4},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        x += 10;  // each case far from the others
        BodySetup sa = c.a, sb = c.b;
        sa.at.x += x;
        sb.at.x += x;
        GameObject& a = Make("a", sa);
        GameObject& b = Make("b", sb);
        log.clear();
        Frames(2);
        EXPECT_EQ(log.size(), c.before);
        c.change(a, b);
        Frames(2);
        EXPECT_EQ(log.size(), c.after);
    }
}

TEST_F(PhysicsFixture, PartingAndMeetingAgainIsANewContact) {
    GameObject& a = Make("a", {.at = {0, 0}, .trigger = true, .body = RT::Kinematic});
    Make("b", {.at = {0.5f, 0}});
    Frames(3);
    a.transform().SetPosition({-5, 0, 0});
    Frames(3);
    a.transform().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(log, (Log{"trigger a<-b", "trigger b<-a", "trigger a<-b", "trigger b<-a"}));
}

// Layers above 15 as well: Box2D's own filter has only 16 bits.
TEST_F(PhysicsFixture, IgnoredLayerPairNeitherReportsNorCollides) {
    layers.IgnoreLayerCollision(20, 21);
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(21, 20));
    GameObject& ball =
        Make("ball", {.at = {-3, 0}, .radius = 0.25f, .body = RT::Dynamic, .layer = 20});
    Make("wall", {.at = {0, 0}, .size = Vec2{0.5f, 4}, .layer = 21});
    auto* rb = ball.GetComponent<Engine::Rigidbody2D>();
    rb->SetVelocity({6, 0});
    Frames(60);
    EXPECT_TRUE(log.empty());
    EXPECT_GT(ball.transform().position().x, 2.0f) << "the ball went through the wall";

    // The same throw with the layers colliding stops at the wall and reports once.
    layers.IgnoreLayerCollision(20, 21, false);
    ball.transform().SetPosition({-3, 0, 0});
    rb->SetVelocity({6, 0});
    Frames(60);
    EXPECT_EQ(log, (Log{"collision ball<-wall", "collision wall<-ball"}));
    EXPECT_LT(ball.transform().position().x, -0.2f);
    // Made kinematic where it stopped, it keeps the motion it has (none), not the throw's.
    rb->SetBodyType(RT::Kinematic);
    Frames(10);
    EXPECT_LT(ball.transform().position().x, -0.2f);
}

TEST_F(PhysicsFixture, PairSwitchedOffAtRunTimeGoesQuiet) {
    GameObject& a = Make("a", {.at = {0, 0}, .trigger = true, .body = RT::Kinematic, .layer = 6});
    Make("b", {.at = {0.5f, 0}, .layer = 7});
    Frames(2);
    ASSERT_EQ(log.size(), 2u);

    layers.IgnoreLayerCollision(6, 7);
    for (float x : {-5.0f, 0.0f, -5.0f, 0.2f}) {
        a.transform().SetPosition({x, 0, 0});
        Frames(2);
    }
    EXPECT_EQ(log.size(), 2u);

    // Switched on again while touching: the contact starts anew.
    layers.IgnoreLayerCollision(6, 7, false);
    Frames(3);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(PhysicsFixture, LayerChangedAtRunTimeIsPickedUp) {
    layers.IgnoreLayerCollision(6, 8);
    GameObject& a = Make("a", {.at = {-5, 0}, .trigger = true, .body = RT::Kinematic, .layer = 6});
    Make("b", {.at = {0, 0}, .layer = 8});
    a.SetLayer(9);  // off the ignored pair
    a.transform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(log.size(), 2u);
    a.SetLayer(6);
    a.transform().SetPosition({-5, 0, 0});
    Frames(2);
    a.transform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(log.size(), 2u);
}

// A pooled object leaves the world while in its pool and comes back a new life.
TEST_F(PhysicsFixture, DeactivatedObjectLeavesTheWorldAndReturns) {
    GameObject& probe = Make("probe", {.at = {0, 0}, .trigger = true, .body = RT::Kinematic});
    GameObject& enemy = Make("enemy", {.at = {0.5f, 0}});
    Frames(2);
    ASSERT_EQ(log.size(), 2u);

    enemy.SetActive(false);
    EXPECT_EQ(world.colliderCount(), 1u);
    EXPECT_EQ(Names(world.OverlapCircleAll({0.5f, 0}, 0.1f)), (Log{"probe"}));
    probe.transform().SetPosition({5, 0, 0});
    Frames(2);
    probe.transform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(log.size(), 2u);

    enemy.SetActive(true);
    Frames(2);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(world.colliderCount(), 2u);

    // Back to the pool and out again between two steps, still touching: a new life, a new begin.
    enemy.SetActive(false);
    enemy.SetActive(true);
    Frames(1);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(PhysicsFixture, NothingMovesOrReportsWhileTimeStands) {
    GameObject& a = Make("a", {.at = {-3, 0}, .trigger = true, .body = RT::Kinematic});
    Make("b", {.at = {0, 0}});
    a.GetComponent<Engine::Rigidbody2D>()->SetVelocity({60, 0});
    rt.time().SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(a.transform().position().x, -3.0f);
    a.transform().SetPosition({0, 0, 0});
    a.GetComponent<Engine::Rigidbody2D>()->SetVelocity({});
    Frames(10);
    EXPECT_TRUE(log.empty());
    rt.time().SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
}

// A projectile touching two enemies destroys itself on the first hit.
TEST_F(PhysicsFixture, ObjectDestroyedInACallbackHearsNoMore) {
    GameObject& shot = rt.CreateObject("shot");
    shot.AddComponent<Engine::Rigidbody2D>(RT::Kinematic);
    shot.AddComponent<Engine::CircleCollider2D>(0.5f).SetIsTrigger(true);
    shot.AddComponent<ContactLog>(log, [&](Collider2D&) { rt.Destroy(shot); });
    shot.AddComponent<ContactLog>(log);  // after the destroying one: must hear nothing
    Make("e1", {.at = {0.3f, 0}});
    Make("e2", {.at = {-0.3f, 0}});
    Frames(1);
    EXPECT_EQ(log, (Log{"trigger shot<-e1", "trigger e1<-shot", "trigger e2<-shot"}));
    Frames(3);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(world.colliderCount(), 2u);
}

// A callback that sends the other object back to its pool and takes it out again at once (a reused
// pooled enemy) must not have the old contact delivered to the new life.
TEST_F(PhysicsFixture, ContactWithAReusedObjectIsDropped) {
    GameObject& shot = rt.CreateObject("shot");
    shot.AddComponent<Engine::Rigidbody2D>(RT::Kinematic);
    shot.AddComponent<Engine::CircleCollider2D>(0.5f).SetIsTrigger(true);
    shot.AddComponent<ContactLog>(log, [&](Collider2D& other) {
        GameObject& o = other.gameObject();
        o.SetActive(false);
        o.transform().SetPosition({9, 9, 0});
        o.SetActive(true);
    });
    Make("enemy", {.at = {0.3f, 0}});
    Frames(3);
    EXPECT_EQ(log, (Log{"trigger shot<-enemy"}));
}

TEST_F(PhysicsFixture, DeactivatingBothSidesInsideACallbackIsSafe) {
    std::vector<GameObject*> enemies;
    GameObject& shot = rt.CreateObject("shot");
    shot.AddComponent<Engine::Rigidbody2D>(RT::Kinematic);
    shot.AddComponent<Engine::CircleCollider2D>(1.0f).SetIsTrigger(true);
    shot.AddComponent<ContactLog>(log, [&](Collider2D& other) {
        shot.SetActive(false);
        rt.Destroy(other.gameObject());
        for (GameObject* e : enemies)
            e->SetActive(false);
    });
    for (int i = 0; i < 4; ++i)
        enemies.push_back(&Make("e" + std::to_string(i), {.at = {0.1f * i, 0}}));
    Frames(2);
    EXPECT_EQ(log, (Log{"trigger shot<-e0"}));
    EXPECT_EQ(world.colliderCount(), 0u);
}

}  // namespace
}  // namespace PhysicsTest
