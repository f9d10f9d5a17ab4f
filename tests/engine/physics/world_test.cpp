// Overlap queries, the two-way transform sync, and steps in which nothing can move.
#include <bit>
#include <cstdint>

#include "engine/physics/physics_fixture.h"

namespace PhysicsTest {
namespace {

using Names_ = std::vector<std::string>;

TEST_F(PhysicsFixture, CircleQueryKeepsCreationOrderAndTheMask) {
    layers.DefineLayer(9, "Enemy");
    const std::uint32_t enemies = layers.GetMask("Enemy");
    // Made in this order; "late" enters the world last, having been built inactive.
    GameObject& late = Make("late", {.at = {0.2f, 0}, .layer = 9});
    late.SetActive(false);
    Make("far", {.at = {3, 0}, .layer = 9});
    Make("wall", {.at = {0.1f, 0}});
    Make("near", {.at = {-0.5f, 0}, .trigger = true, .layer = 9});
    late.SetActive(true);

    EXPECT_EQ(Names(world.OverlapCircleAll({0, 0}, 1.0f, enemies)), (Names_{"late", "near"}));
    EXPECT_EQ(Names(world.OverlapCircleAll({0, 0}, 1.0f)), (Names_{"late", "wall", "near"}));
    std::vector<Collider2D*> out{nullptr, nullptr, nullptr, nullptr};
    world.OverlapCircleAll({3, 0}, 0.1f, enemies, out);
    EXPECT_EQ(Names(out), (Names_{"far"}));
    EXPECT_TRUE(world.OverlapCircleAll({0, 0}, 5.0f, layers.GetMask("Water")).empty());
}

TEST_F(PhysicsFixture, QueriesTestTheShapesNotTheirBoxes) {
    Make("box", {.at = {0, 0}, .size = Vec2{2, 2}});
    Make("ring", {.at = {5, 0}, .radius = 1});
    // Near the corners of the boxes around them, outside the shapes.
    EXPECT_TRUE(world.OverlapCircleAll({1.6f, 1.6f}, 0.8f).empty());
    EXPECT_EQ(Names(world.OverlapCircleAll({1.5f, 1.5f}, 0.8f)), (Names_{"box"}));
    EXPECT_TRUE(world.OverlapPointAll({5.8f, 0.8f}).empty());
    EXPECT_EQ(Names(world.OverlapPointAll({5.5f, 0.5f})), (Names_{"ring"}));
    EXPECT_EQ(Names(world.OverlapPointAll({0.99f, -0.99f})), (Names_{"box"}));
}

TEST_F(PhysicsFixture, PointQueryUsesTheCurrentLayerAndSkipsIgnoreRaycast) {
    GameObject& tower = Make("tower", {.at = {0, 0}, .size = Vec2{1, 1}, .layer = 6});
    Make("tile", {.at = {0, 0}, .size = Vec2{1, 1}, .layer = 2});
    std::vector<Collider2D*> hits;
    world.OverlapPointAll({0.1f, 0.1f}, Engine::kDefaultRaycastLayers, hits);
    EXPECT_EQ(Names(hits), (Names_{"tower"}));
    tower.SetLayer(8);
    world.OverlapPointAll({0.1f, 0.1f}, 1u << 6, hits);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(world.OverlapPoint({0.1f, 0.1f}, 1u << 8), tower.GetComponent<Collider2D>());
}

TEST_F(PhysicsFixture, UnsimulatedBodyTakesPartInNothing) {
    GameObject& a = Make("a", {.at = {0, 0}, .trigger = true, .body = RigidbodyType2D::Kinematic});
    Make("b", {.at = {0.5f, 0}});
    auto* rb = a.GetComponent<Engine::Rigidbody2D>();
    rb->SetSimulated(false);
    Frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Names(world.OverlapPointAll({-0.2f, 0})), (Names_{}));
    rb->SetSimulated(true);
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
}

// Transforms moved by game code reach the bodies (queries see them at once); bodies moved by
// velocity reach the transforms after the step.
TEST_F(PhysicsFixture, TransformsAndBodiesFollowEachOther) {
    GameObject& parent = rt.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& child = rt.CreateObject("child", &parent);
    child.AddComponent<Engine::CircleCollider2D>(0.25f);
    EXPECT_EQ(Names(world.OverlapPointAll({10, 0})), (Names_{"child"}));
    parent.transform().SetPosition({0, 5, 0});
    EXPECT_EQ(Names(world.OverlapPointAll({0, 5})), (Names_{"child"}));
    parent.transform().SetLocalScale({4, 4, 1});
    EXPECT_EQ(Names(world.OverlapPointAll({0.9f, 5})), (Names_{"child"}));

    GameObject& mover = Make("mover", {.at = {0, -3}, .body = RigidbodyType2D::Dynamic});
    mover.transform().SetPosition({0, -3, 7});
    auto* rb = mover.GetComponent<Engine::Rigidbody2D>();
    rb->SetVelocity({2, 0});
    rb->SetAngularVelocity(90);
    Frames(30);
    Engine::Vec3 p = mover.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, -3.0f);
    EXPECT_FLOAT_EQ(p.z, 7.0f) << "depth is the renderer's, physics leaves it";
    EXPECT_NEAR(mover.transform().rotationZ(), 45.0f, 1e-2f);
    EXPECT_EQ(Names(world.OverlapPointAll({1.0f, -3})), (Names_{"mover"}));

    // Moved by hand between steps: the body starts from there.
    mover.transform().SetPosition({-4, -3, 7});
    Frames(30);
    EXPECT_NEAR(mover.transform().position().x, -3.0f, 1e-3f);
}

// The sync pushes only the bodies of objects listed as moved since the last one. Each way an
// object's world placement can change must list it, or its body stays behind: a probe waiting
// where the collider ends up must hear of it, at the next step and from a query.
TEST_F(PhysicsFixture, EveryWayOfMovingAnObjectReachesItsBody) {
    struct Case {
        const char* label;
        std::function<void(GameObject& root, GameObject& leaf)> change;
        Vec2 arrives;  // where the leaf's collider is afterwards, relative to the root's start
    };
    auto move = [](GameObject& o, Vec2 to) { o.transform().SetPosition({to.x, to.y, 0}); };
    const Case cases[] = {
        {"moved itself",
         [&](GameObject& r, GameObject& l) {
             move(l, r.transform().position().xy() + Vec2{0, 3});
         },
         {0, 3}},
        {"its parent moved",
         [&](GameObject& r, GameObject&) {
             move(r, r.transform().position().xy() + Vec2{0, 3});
         },
         {1, 3}},
        {"its parent turned",
         [&](GameObject& r, GameObject&) {
             r.transform().SetLocalEulerAngles({0, 0, 90});
         },
         {0, 1}},
        {"its parent scaled",
         [&](GameObject& r, GameObject&) {
             r.transform().SetLocalScale({3, 3, 1});
         },
         {3, 0}},
        {"moved, read by a query, and moved on",
         [&](GameObject& r, GameObject& l) {
             move(l, r.transform().position().xy() + Vec2{0, 1.5f});
             world.OverlapPointAll({0, 0});
             move(r, r.transform().position().xy() + Vec2{0, 1.5f});
         },
         {0, 3}},
        {"its body dropped and made again while listed",
         [&](GameObject& r, GameObject& l) {
             move(l, r.transform().position().xy() + Vec2{0, 3});
             l.GetComponent<Collider2D>()->SetEnabled(false);
             l.GetComponent<Collider2D>()->SetEnabled(true);
         },
         {0, 3}},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        x += 20;  // each case far from the others
        GameObject& root = rt.CreateObject("root");
        move(root, {x, 0});
        GameObject& leaf = rt.CreateObject("leaf", &root);
        leaf.transform().SetLocalPosition({1, 0, 0});
        leaf.AddComponent<Engine::CircleCollider2D>(0.2f);
        Make("probe", {.at = {x + c.arrives.x, c.arrives.y},
                       .radius = 0.1f,
                       .trigger = true,
                       .body = RigidbodyType2D::Kinematic});
        log.clear();
        Frames(2);  // the leaf synced where it starts
        ASSERT_TRUE(log.empty());
        c.change(root, leaf);
        Frames(1);
        EXPECT_EQ(log, (Names_{"trigger probe<-leaf"}));
        EXPECT_EQ(Names(world.OverlapPointAll({x + c.arrives.x, c.arrives.y})),
                  (Names_{"leaf", "probe"}));
    }
}

// An object listed as moved that loses its body and is destroyed before the next sync is not
// looked for there.
TEST_F(PhysicsFixture, ObjectDestroyedWhileListedAsMovedIsNotVisited) {
    GameObject& go = Make("gone", {.at = {0, 0}});
    Make("stays", {.at = {5, 0}});
    Frames(1);
    go.transform().SetPosition({1, 0, 0});
    rt.Destroy(go);
    Frames(2);
    EXPECT_EQ(Names(world.OverlapPointAll({5, 0})), (Names_{"stays"}));
    EXPECT_EQ(world.bodyCount(), 1u);
}

TEST_F(PhysicsFixture, RigidbodyAddedOrRemovedLaterRehomesTheColliders) {
    GameObject& a = Make("a", {.at = {-3, 0}, .trigger = true});
    Make("b", {.at = {0, 0}});
    EXPECT_EQ(world.bodyCount(), 2u);
    auto& rb = a.AddComponent<Engine::Rigidbody2D>(RigidbodyType2D::Kinematic);
    EXPECT_EQ(a.GetComponent<Collider2D>()->attachedRigidbody(), &rb);
    EXPECT_EQ(world.bodyCount(), 2u);
    rb.SetVelocity({6, 0});
    Frames(60);  // through b and out the other side
    EXPECT_EQ(log.size(), 2u);
    rb.SetEnabled(false);
    EXPECT_EQ(a.GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(Names(world.OverlapPointAll(a.transform().position().xy())), (Names_{"a"}));
}

TEST_F(PhysicsFixture, ShapeEditsAndScaleToNothingAreSafe) {
    GameObject& go = Make("box", {.at = {0, 0}, .size = Vec2{1, 1}});
    auto* box = go.GetComponent<Engine::BoxCollider2D>();
    box->SetSize({4, 0.5f});
    box->SetOffset({1, 0});
    EXPECT_EQ(Names(world.OverlapPointAll({2.9f, 0.2f})), (Names_{"box"}));
    EXPECT_TRUE(world.OverlapPointAll({-1.1f, 0}).empty());
    go.transform().SetLocalScale({0, 0, 1});
    Frames(2);
    EXPECT_TRUE(world.OverlapPointAll({2.9f, 0.2f}).empty());
    go.transform().SetLocalScale({-1, 1, 1});  // mirrored: the offset flips
    EXPECT_EQ(Names(world.OverlapPointAll({-2.9f, 0.2f})), (Names_{"box"}));
}

// A small world of kinematic bodies at rest, in a runtime of its own: a mover, a ball, a pile of
// three overlapping circles against a static wall, and whatever a case throws in.
struct StillWorld {
    std::vector<std::string> log;  // before the runtime: components write to it as it goes
    Engine::Runtime rt{TestSupport::QuietOptions()};
    GameObject* mover = nullptr;
    GameObject* ball = nullptr;
    std::vector<GameObject*> pile;
    GameObject* thrown = nullptr;

    StillWorld() {
        Body("wall", {3, 0}, std::nullopt).AddComponent<Engine::BoxCollider2D>(Vec2{0.5f, 6});
        mover = &Circle("mover", {-3, 0}, 0.5f, RigidbodyType2D::Kinematic);
        ball = &Circle("ball", {0, 0.2f}, 0.4f, RigidbodyType2D::Kinematic);
        for (float y : {-0.6f, 0.0f, 0.6f})
            pile.push_back(&Circle("pile", {2.3f, y}, 0.35f, RigidbodyType2D::Kinematic));
    }
    GameObject& Body(const std::string& name, Vec2 at, std::optional<RigidbodyType2D> type) {
        GameObject& go = rt.CreateObject(name);
        go.transform().SetPosition({at.x, at.y, 0});
        if (type) go.AddComponent<Engine::Rigidbody2D>(*type);
        go.AddComponent<ContactLog>(log);
        return go;
    }
    GameObject& Circle(const std::string& name, Vec2 at, float radius, RigidbodyType2D type) {
        GameObject& go = Body(name, at, type);
        go.AddComponent<Engine::CircleCollider2D>(radius);
        return go;
    }
    static Engine::Rigidbody2D& Rb(GameObject* go) {
        return *go->GetComponent<Engine::Rigidbody2D>();
    }
    // Every number a step may change, bit for bit.
    std::vector<std::uint32_t> State() const {
        std::vector<std::uint32_t> out;
        auto put = [&](float f) { out.push_back(std::bit_cast<std::uint32_t>(f)); };
        std::vector<GameObject*> bodies{mover, ball, pile[0], pile[1], pile[2]};
        if (thrown) bodies.push_back(thrown);
        for (GameObject* go : bodies) {
            const Engine::Transform& t = go->transform();
            put(t.position().x);
            put(t.position().y);
            put(t.rotationZ());
            put(Rb(go).velocity().x);
            put(Rb(go).velocity().y);
            put(Rb(go).angularVelocity());
        }
        return out;
    }
};

struct StillCase {
    const char* label;
    std::function<void(StillWorld&, int frame)> act;  // before the frame's step
    int movesFrom;                                    // the first frame something can move, or -1
    bool stillAtEnd;
};

struct StillRun {
    std::vector<std::vector<std::uint32_t>> states;
    std::vector<bool> solved;
    std::vector<std::string> log;
};

StillRun RunStill(const StillCase& c, bool skipStillSteps) {
    constexpr int kFrames = 70;
    StillWorld w;
    auto& physics = w.rt.Get<Engine::PhysicsWorld>();
    physics.SetSkipStillSteps(skipStillSteps);
    StillRun run;
    for (int f = 0; f < kFrames; ++f) {
        c.act(w, f);
        w.rt.Step();
        run.states.push_back(w.State());
        run.solved.push_back(physics.lastStepSolved());
    }
    run.log = w.log;
    return run;
}

// Steps in which nothing can move skip Box2D's solver. Whatever starts a body moving must bring
// the solver back at once, and a world that skipped must go on exactly as one that never did.
// Nothing happens before frame 10 but what keeps the world still, so both runs begin with still
// steps.
TEST(StillSteps, AWorldThatSkipsStillStepsMovesAsOneThatNeverDoes) {
    using W = StillWorld;
    const StillCase cases[] = {
        {"kinematic velocity set",
         [](W& w, int f) {
             if (f == 10) W::Rb(w.mover).SetVelocity({5, 0});
         },
         10, false},
        {"kinematic velocity set, then cleared",
         [](W& w, int f) {
             if (f == 10) W::Rb(w.mover).SetVelocity({5, 0});
             if (f == 25) W::Rb(w.mover).SetVelocity({});
         },
         10, true},
        {"spin set, then cleared",
         [](W& w, int f) {
             if (f == 10) W::Rb(w.mover).SetAngularVelocity(120);
             if (f == 30) W::Rb(w.mover).SetAngularVelocity(0);
         },
         10, true},
        {"spin stopped by freezing rotation",
         [](W& w, int f) {
             if (f == 10) W::Rb(w.mover).SetAngularVelocity(120);
             if (f == 30) W::Rb(w.mover).SetFreezeRotation(true);
         },
         10, true},
        {"dynamic body pushed by a kinematic one",
         [](W& w, int f) {
             if (f == 10) {
                 W::Rb(w.ball).SetBodyType(RigidbodyType2D::Dynamic);
                 W::Rb(w.mover).SetVelocity({4, 0});
             }
         },
         10, false},
        {"moving dynamic body made kinematic where it is, later dynamic again",
         [](W& w, int f) {
             if (f == 10) {
                 W::Rb(w.ball).SetBodyType(RigidbodyType2D::Dynamic);
                 W::Rb(w.ball).SetVelocity({3, 0});
             }
             if (f == 25) {
                 W::Rb(w.ball).SetBodyType(RigidbodyType2D::Kinematic);
                 W::Rb(w.ball).SetVelocity({});
             }
             if (f == 45) {
                 for (GameObject* p : w.pile)
                     W::Rb(p).SetBodyType(RigidbodyType2D::Dynamic);
                 W::Rb(w.ball).SetBodyType(RigidbodyType2D::Dynamic);
                 W::Rb(w.ball).SetVelocity({3, 0.5f});
             }
         },
         10, false},
        // Box2D widens a fast body's box ahead of it and narrows it in the first step at rest;
        // how early the pusher's contacts begin later depends on it.
        {"pile pushed into the wall by a pusher that stopped short",
         [](W& w, int f) {
             if (f == 10) W::Rb(w.mover).SetVelocity({30, 0});
             if (f == 15) W::Rb(w.mover).SetVelocity({});
             if (f == 30) {
                 for (GameObject* p : w.pile)
                     W::Rb(p).SetBodyType(RigidbodyType2D::Dynamic);
                 W::Rb(w.mover).SetVelocity({6, 0});
             }
         },
         10, false},
        {"overlapping bodies made dynamic after a teleport in still steps",
         [](W& w, int f) {
             if (f == 10) w.mover->transform().SetPosition({-3, 2, 0});
             if (f != 20) return;
             // Two dynamic bodies: Box2D's time of impact does not part them the step it finds
             // them.
             W::Rb(w.pile[0]).SetBodyType(RigidbodyType2D::Dynamic);
             W::Rb(w.pile[1]).SetBodyType(RigidbodyType2D::Dynamic);
         },
         20, false},
        {"simulation switched on and off",
         [](W& w, int f) {
             if (f == 0) {
                 W::Rb(w.ball).SetVelocity({3, 0});
                 W::Rb(w.ball).SetSimulated(false);
             }
             if (f == 10) W::Rb(w.ball).SetSimulated(true);
             if (f == 30) W::Rb(w.ball).SetSimulated(false);
         },
         10, true},
        {"rigidbody enabled with the velocity it kept",
         [](W& w, int f) {
             if (f == 0) {
                 W::Rb(w.mover).SetEnabled(false);
                 W::Rb(w.mover).SetVelocity({4, 0});
             }
             if (f == 10) W::Rb(w.mover).SetEnabled(true);
         },
         10, false},
        {"dynamic body thrown in, later destroyed",
         [](W& w, int f) {
             if (f == 10) {
                 w.thrown = &w.Circle("thrown", {0, -2}, 0.3f, RigidbodyType2D::Dynamic);
                 W::Rb(w.thrown).SetVelocity({0, 4});
             }
             if (f == 40) {
                 w.rt.Destroy(*w.thrown);
                 w.thrown = nullptr;
             }
         },
         10, true},
        {"velocity given to a static body",
         [](W& w, int f) {
             if (f == 10) {
                 W::Rb(w.ball).SetBodyType(RigidbodyType2D::Static);
                 W::Rb(w.ball).SetVelocity({3, 0});
             }
         },
         -1, true},
    };
    for (const StillCase& c : cases) {
        SCOPED_TRACE(c.label);
        const StillRun skipping = RunStill(c, true);
        const StillRun solving = RunStill(c, false);
        ASSERT_EQ(skipping.states.size(), solving.states.size());
        for (std::size_t f = 0; f < skipping.states.size(); ++f)
            ASSERT_EQ(skipping.states[f], solving.states[f]) << "frame " << f;
        EXPECT_EQ(skipping.log, solving.log);
        EXPECT_FALSE(skipping.solved[5]) << "the still lead-in was solved";
        if (c.movesFrom >= 0) {
            EXPECT_TRUE(skipping.solved[c.movesFrom]) << "the first frame of motion was skipped";
        }
        EXPECT_EQ(skipping.solved.back(), !c.stillAtEnd);
    }
}

}  // namespace
}  // namespace PhysicsTest
