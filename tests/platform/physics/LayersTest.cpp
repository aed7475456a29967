/*
 * Checks layer names, masks built from names, and the table of layer pairs that ignore each other.
 */
#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "support/World.h"

using namespace qx::platform;

TEST(Layers, NamesMasksAndTheCollisionMatrix) {
    EXPECT_EQ(Layers::Name(0), "Default");
    EXPECT_EQ(Layers::Name(Layers::kIgnoreRaycast), "Ignore Raycast");
    EXPECT_EQ(Layers::Name(5), "UI");
    EXPECT_EQ(Layers::Name(8), "Fitted");
    // Layers run from 0 to 31, one for each bit of a mask; a number outside gives an empty name.
    EXPECT_EQ(Layers::Name(32), "");
    EXPECT_EQ(Layers::Name(-1), "");
    Layers::SetName(10, "Cross");
    Layers::SetName(40, "Nowhere");  // ignored
    EXPECT_EQ(LayerMask::NameToLayer("Cross"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(8), "Fitted");
    // The unknown name adds no bit: 1 + 1024 = 1025.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Cross", "No such layer"}), (1u << 0) | (1u << 10));
    EXPECT_TRUE(LayerMask(Physics::DefaultRaycastLayers).Contains(0));
    EXPECT_FALSE(LayerMask(Physics::DefaultRaycastLayers).Contains(Layers::kIgnoreRaycast));

    qx::test::World world;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 10));
    // Given as (10, 0) and read as (0, 10): the order of a pair does not matter.
    Physics::IgnoreLayerCollision(10, 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 10));
    Physics::IgnoreLayerCollision(0, 10, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 0));
}
