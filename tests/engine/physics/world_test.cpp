// Overlap queries and the two-way transform sync.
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

}  // namespace
}  // namespace PhysicsTest
