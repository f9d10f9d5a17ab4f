// The layer names and the collision matrix.
#include "engine/physics/physics_fixture.h"

namespace PhysicsTest {
namespace {

TEST_F(PhysicsFixture, BuiltInLayersAreNamed) {
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(layers.NameToLayer("UI"), 5);
    EXPECT_EQ(layers.LayerToName(4), "Water");
    EXPECT_EQ(layers.LayerToName(3), "");
    EXPECT_EQ(layers.LayerToName(32), "");
    EXPECT_EQ(layers.NameToLayer(""), -1);
    EXPECT_EQ(layers.NameToLayer("Enemy"), -1);
}

TEST_F(PhysicsFixture, DefineLayerRefusesWhatWouldBreakTheTable) {
    struct Case {
        int index;
        const char* name;
        bool ok;
    } cases[] = {
        {8, "Enemy", true},   {8, "Enemy", true},   // again, same name: fine
        {9, "Enemy", false},  {5, "Menus", false},  // taken name; built-in layer
        {5, "UI", true},      {32, "Far", false},   // built-in as it is; out of range
        {-1, "Neg", false},   {10, "", false},      // no name
        {8, "Monster", true}, {11, "Enemy", true},  // rename frees the old name
    };
    // The rows run in order against one table, so each depends on those before it: "Enemy" is
    // refused for 9 while 8 holds it, and accepted for 11 once 8 has become "Monster".
    for (const Case& c : cases)
        EXPECT_EQ(layers.DefineLayer(c.index, c.name), c.ok) << c.index << " " << c.name;
    EXPECT_EQ(layers.LayerToName(8), "Monster");
    EXPECT_EQ(layers.NameToLayer("Enemy"), 11);
    EXPECT_EQ(layers.LayerToName(5), "UI");
}

TEST_F(PhysicsFixture, MasksAndTheMatrix) {
    layers.DefineLayer(6, "Tower");
    layers.DefineLayer(9, "ArmyBase");
    EXPECT_EQ(layers.GetMask("Tower", "ArmyBase"), (1u << 6) | (1u << 9));
    // An unknown name adds no bit and does not spoil the rest of the mask.
    EXPECT_EQ(layers.GetMask("Tower", "Nope"), 1u << 6);
    std::vector<std::string> fromData{"UI", "ArmyBase"};
    EXPECT_EQ(layers.GetMask(fromData), (1u << 5) | (1u << 9));

    EXPECT_EQ(layers.CollisionMask(6), 0xFFFFFFFFu);
    layers.IgnoreLayerCollision(6, 6);
    // Ignoring a pair must clear a bit in both layers' masks, and a layer may ignore itself. Layer
    // 6 loses bits 6 and 31, leaving 0x7FFFFFBF; the pair is then restored with its arguments
    // swapped.
    layers.IgnoreLayerCollision(6, 31);
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(31, 6));
    EXPECT_FALSE(layers.LayersCollide(6, 6));
    EXPECT_EQ(layers.CollisionMask(6), ~((1u << 6) | (1u << 31)));
    layers.IgnoreLayerCollision(31, 6, false);
    EXPECT_TRUE(layers.LayersCollide(6, 31));
    layers.IgnoreLayerCollision(40, 1);  // refused, nothing changes
    // Layer 1's full mask shows that 40 was not wrapped into the 0 to 31 range, where it would
    // have cleared bit 8.
    EXPECT_EQ(layers.CollisionMask(1), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace PhysicsTest
