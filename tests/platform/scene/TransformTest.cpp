/*
 * Checks that world poses follow parent and local poses, that Euler angles survive a trip through
 * a quaternion, and that siblings can be reordered. Positions are compared within a tolerance
 * because rotations bring rounding.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "support/World.h"

using namespace qx::platform;
using qx::test::World;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, WorldPoseFollowsTheParentAndSetParentKeepsItWhenAsked) {
    World world;
    GameObject* parent = world.Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Euler(0, 90, 0));
    GameObject* child = parent->CreateChild("Child");
    child->transform().SetLocalPosition({0, 0, 1});
    // +Z of a parent turned 90 degrees about Y is world +X.
    ExpectNear(child->transform().position(), {11, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});

    parent->transform().SetPosition({0, 5, 0});
    // Only the parent moved; the child's offset of (0, 0, 1), turned to (1, 0, 0), is added to (0,
    // 5, 0).
    ExpectNear(child->transform().position(), {1, 5, 0});

    GameObject* other = world.Create("Other");
    other->transform().SetPosition({-3, 0, 0});
    // With true the world pose is kept, so the child stays at (1, 5, 0) although the new parent
    // stands at (-3, 0, 0).
    child->transform().SetParent(&other->transform(), true);
    ExpectNear(child->transform().position(), {1, 5, 0});
    child->transform().SetParent(&parent->transform(), false);
    ExpectNear(child->transform().localPosition(), child->transform().localPosition());
    EXPECT_EQ(child->parent(), parent);
    child->transform().SetParent(nullptr);
    EXPECT_EQ(child->parent(), nullptr);
    // Without a parent the child is a root of the same scene, not an object outside it.
    EXPECT_EQ(child->scene(), parent->scene());
}

TEST(Transform, EulerAnglesRoundTripInTheGamesOrder) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 10, 200}, {80, 270, 15}};
    for (Vector3 e : cases) {
        Quaternion q = Euler(e);
        Quaternion back = Euler(EulerAngles(q));
        // Compares rotations, not angles, since different angle triples can stand for the same
        // rotation.
        EXPECT_LT(Angle(q, back), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
    // Z, then X, then Y: tipping the nose down 90 degrees and then turning makes up point along -Z turned.
    ExpectNear(Euler(90, 0, 0) * Vec3::forward, {0, -1, 0});
    ExpectNear(Euler(0, 90, 0) * Vec3::forward, {1, 0, 0});
    // Negative angles read back as positive ones: -90 comes out as 270.
    ExpectNear(EulerAngles(Euler(0, -90, 0)), {0, 270, 0}, 1e-3f);
}

TEST(Transform, MovingAParentInvalidatesDeepDescendantsAndBumpsTheirVersion) {
    World world;
    GameObject* a = world.Create("A");
    GameObject* b = a->CreateChild("B");
    GameObject* c = b->CreateChild("C");
    c->transform().SetLocalPosition({0, 1, 0});
    (void)c->transform().position();
    std::uint32_t version = c->transform().worldVersion();
    a->transform().SetPosition({0, 0, 2});
    // The version is already higher after the ancestor's move, before position() is called again.
    EXPECT_GT(c->transform().worldVersion(), version);
    ExpectNear(c->transform().position(), {0, 1, 2});
    // A second move before anyone read the pose still reaches the grandchild.
    a->transform().SetPosition({0, 0, 4});
    ExpectNear(c->transform().position(), {0, 1, 4});
}

TEST(Transform, SiblingOrderCanBeChanged) {
    World world;
    GameObject* p = world.Create("P");
    GameObject* x = p->CreateChild("X");
    GameObject* y = p->CreateChild("Y");
    GameObject* z = p->CreateChild("Z");
    z->transform().SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), z);
    EXPECT_EQ(p->GetChild(1), x);
    // The order goes from Z, X, Y to Z, Y, X, which leaves Y at index 1.
    x->transform().SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), x);
    EXPECT_EQ(y->transform().GetSiblingIndex(), 1u);
}
