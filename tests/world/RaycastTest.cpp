/*
 * Exercises the pointer that touches, describes and carries things in front of a camera.
 * PointerRig sets up the scene; a test puts a box in it, runs at least a frame, and then touches
 * it at a screen position worked out from a world point. A touch on a free body ties it to a
 * spring, and stepping the world lets the spring pull it after the finger. The carry ends on the
 * same finger's release, when a slot takes the part, when the body is destroyed or when dragging
 * is forbidden, and the tests check what is restored on the body each time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "component/Connector.h"
#include "component/Slot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/World.h"
#include "world/Hint.h"
#include "world/Item.h"
#include "world/Raycast.h"
#include "world/TapTarget.h"

using namespace qx;
using namespace qx::platform;

namespace {

// A camera 1.5 m above a floor looking along +z, with the pointer interaction on it, and boxes
// put in front of it.
struct PointerRig {
    test::World world;
    Camera* cam;
    world::Raycast* raycast;
    Text* detail;

    PointerRig() {
        GameObject* floor = world.Create("Floor");
        // The slab is 1 m thick, so with its middle at -0.5 its top is at y = 0.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>().SetSize({40, 1, 40});
        GameObject* eye = world.Create("Camera");
        eye->transform().SetPosition({0, 1.5f, 0});
        cam = &eye->AddComponent<Camera>();
        raycast = &eye->AddComponent<world::Raycast>();
        detail = &GameObject::Create<RectTransform>("Description")->AddComponent<Text>();
        // Descriptions are written to this text, and the tests read them back through detail.
        raycast->detailText = detail;
        world.Frame();
    }

    // A 20 cm box resting with its middle at `at`, described as `info`.
    Rigidbody& Box(Vector3 at, const std::string& info = "A box", const std::string& tag = "Untagged") {
        GameObject* go = world.Create(info);
        go->SetTag(tag);
        go->transform().SetPosition(at);
        // Half the width is 0.1, so a touch aimed at the middle of a box at z = 3 lands on its
        // near face at z = 2.9.
        go->AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
        auto& body = go->AddComponent<Rigidbody>();
        go->AddComponent<world::Item>().info = info;
        return body;
    }

    // The depth is dropped: a touch has only a place on the screen, and the ray finds its own way
    // back into the scene.
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Aims at a world point but hits whatever comes first on that line. The finger number ties a
    // later TouchExit to this touch.
    void Press(Vector3 at, int finger = 0) { raycast->CalculateHit(ScreenOf(at), finger); }
    // Where the carried body's grab point is.
    Vector3 GrabPoint() const {
        // Call it only during a carry, since without one there is no body to ask. The spring keeps
        // its anchor in the body's own space, hence the conversion to world space.
        Rigidbody* body = raycast->carriedBody();
        return body->transform().TransformPoint(raycast->spring->connectedAnchor());
    }
};

}  // namespace

TEST(Raycast, KinematicAndRotationFrozenBodiesAreDescribedButNotPickedUp) {
    struct Case {
        const char* name;
        bool kinematic;
        RigidbodyConstraints constraints;
        bool carried;
    };
    // Freezing all three axes bars a body from being carried, freezing one does not, so the check
    // has to look for the full set and not for any frozen axis.
    const Case cases[] = {
        {"free", false, RigidbodyConstraints::None, true},
        {"kinematic", true, RigidbodyConstraints::None, false},
        {"rotation frozen", false, RigidbodyConstraints::FreezeRotation, false},
        {"one axis frozen", false, RigidbodyConstraints::FreezeRotationY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerRig rig;
        Rigidbody& body = rig.Box({0, 1.5f, 3}, std::string("A ") + c.name + " box");
        body.SetIsKinematic(c.kinematic);
        body.SetConstraints(c.constraints);
        rig.world.Frame();
        rig.Press(body.position());
        EXPECT_EQ(rig.raycast->carrying(), c.carried);
        EXPECT_EQ(rig.detail->text(), std::string("A ") + c.name + " box") << "described either way";
        rig.world.Advance(0.2);
        // LockRotation is not switched on here, so even a carried body keeps the constraints it
        // came with.
        EXPECT_EQ(body.constraints(), c.constraints);
        rig.raycast->TouchExit(0);
        EXPECT_EQ(rig.detail->text(), "") << "the description goes with the touch";
    }
}

TEST(Raycast, ReleaseRestoresTheBodyAlsoWhenTheLockWasSwitchedOffDuringTheCarry) {
    PointerRig rig;
    Rigidbody& body = rig.Box({0, 1.5f, 3});
    body.SetDrag(0.3f);
    body.SetAngularDrag(0.07f);
    // One frozen axis still allows a pick-up, and it differs both from no constraints and from the
    // full lock, so a wrong restore cannot go unnoticed.
    body.SetConstraints(RigidbodyConstraints::FreezeRotationX);
    rig.raycast->LockRotation = true;
    rig.world.Frame();
    const Quaternion before = body.rotation();
    rig.Press(body.position() + Vector3(0.08f, 0.05f, -0.1f));  // off centre: the pull would turn it
    ASSERT_TRUE(rig.raycast->carrying());
    EXPECT_EQ(body.constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_FLOAT_EQ(body.drag(), rig.raycast->targetDrag);
    EXPECT_FLOAT_EQ(body.angularDrag(), rig.raycast->targetAngularDrag);
    // The twist and the finger's jump below would both turn a body that was free to rotate.
    body.AddTorque({3, 5, 2}, ForceMode::Impulse);
    rig.raycast->pointer->position += Vector2(80, -40);
    rig.world.Advance(1);
    EXPECT_LT(Angle(before, body.rotation()), 0.5f) << "locked: it keeps its orientation";

    // The lock goes off while the body is still held. The release must therefore go by what was
    // saved at the pick-up; going by the switch would leave the body fully frozen.
    rig.raycast->LockRotation = false;
    rig.world.Advance(0.2);
    rig.raycast->TouchExit(0);
    EXPECT_FALSE(rig.raycast->carrying());
    EXPECT_EQ(body.constraints(), RigidbodyConstraints::FreezeRotationX);
    EXPECT_FLOAT_EQ(body.drag(), 0.3f);
    EXPECT_FLOAT_EQ(body.angularDrag(), 0.07f);
    // The spring has to let go as well, or it would keep pulling the body after the release.
    EXPECT_EQ(rig.raycast->spring->connectedBody(), nullptr);
}

TEST(Raycast, TheDistanceControlHoldsTheCarryFromTwoMetresToTheReach) {
    PointerRig rig;
    // Without weight the body does not hang below the point the spring pulls to, so the distance
    // can be measured to 5 cm.
    Physics::SetGravity({0, 0, 0});
    Rigidbody& body = rig.Box({0, 1.5f, 4});
    rig.world.Frame();
    const Vector2 at = rig.ScreenOf(body.position());
    rig.raycast->CalculateHit(at, 0);
    ASSERT_TRUE(rig.raycast->carrying());
    // Distances run along the ray through the touch, from where it leaves the camera.
    const Vector3 eye = rig.cam->ScreenPointToRay(Vector3(at, 0)).origin;
    struct Step {
        float scroll;  // the control's vertical position: 1 near, 0 far
        float metres;
    };
    // The distance is 10 − 8 × scroll with the scroll held between 0 and 1: 0.5 gives 6, while
    // −0.5 gives 10 rather than 14 and 1.5 gives 2 rather than −2.
    for (const Step& s : {Step{0, 10}, Step{1, 2}, Step{-0.5f, 10}, Step{1.5f, 2}, Step{0.5f, 6}}) {
        SCOPED_TRACE(s.scroll);
        rig.raycast->OnDistanceChanged({0, s.scroll});
        // Up to 8 m lie between two steps, so the spring gets four seconds to settle.
        rig.world.Advance(4);
        EXPECT_NEAR(glm::length(rig.GrabPoint() - eye), s.metres, 0.05f);
    }
}

TEST(Raycast, ASlotTakingThePartEndsTheCarryAtOnce) {
    PointerRig rig;
    GameObject* host = rig.world.Create("Board");
    // Low enough that the part, pulled up from the floor, passes over the board and not under it.
    host->transform().SetPosition({0.6f, 0.2f, 3});
    host->AddComponent<BoxCollider>().SetSize({0.3f, 0.02f, 0.3f});
    host->AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject* socket = rig.world.Create("Socket", &host->transform());
    // The socket's middle is at y = 0.3 and its trigger reaches down to 0.225, just clear of the
    // board's top at 0.21.
    socket->transform().SetLocalPosition({0, 0.1f, 0});
    auto& volume = socket->AddComponent<BoxCollider>();
    volume.SetSize({0.15f, 0.15f, 0.15f});
    volume.SetIsTrigger(true);
    auto& slot = socket->AddComponent<component::Slot>();
    slot.target = "CPU";

    Rigidbody& part = rig.Box({-0.6f, 0.1f, 3}, "A processor", "CPU");
    // The slot's target, the part's tag and this hint all say "CPU", which makes the part one that
    // fits.
    part.gameObject().AddComponent<world::Hint>().str = "CPU";
    rig.world.Advance(0.2);
    rig.Press(part.position());
    ASSERT_TRUE(rig.raycast->carrying());
    EXPECT_TRUE(slot.hintRenderer && slot.hintRenderer->gameObject().activeSelf()) << "the slot it fits is lit";

    // Only the finger jumps to the slot. The part, 1.2 m away, has to be dragged there by the
    // spring over the next frames.
    rig.raycast->pointer->position = rig.ScreenOf(slot.VolumeCentre());
    bool taken = false;
    for (int frame = 0; frame < 240 && !taken; ++frame) {
        rig.world.Frame();
        taken = slot.isUsing;
        if (!taken) {
            // Until the slot takes the part the carry must hold; a part dropped early could still
            // slide in and hide the fault.
            ASSERT_TRUE(rig.raycast->carrying()) << "frame " << frame;
        }
    }
    // Tells a part that was taken from a loop that merely ran out of frames.
    ASSERT_TRUE(taken);
    EXPECT_FALSE(rig.raycast->carrying()) << "ended in the frame the slot took it";
    EXPECT_EQ(rig.raycast->spring->connectedBody(), nullptr);
    EXPECT_FALSE(slot.hintRenderer->gameObject().activeSelf());
    EXPECT_EQ(part.gameObject().layer(), Layers::kFitted);
    // The drag set for the carry is taken off here too, although no finger was lifted.
    EXPECT_FLOAT_EQ(part.drag(), 0);

    // Remove mode knocks it out again, and a touch on it then carries it on.
    rig.raycast->RemoveMode = true;
    rig.world.Advance(0.1);
    rig.Press(part.worldCenterOfMass());
    // The slot lets go within the touch itself, so this is checked before another frame runs.
    EXPECT_FALSE(slot.isUsing);
    EXPECT_EQ(part.gameObject().layer(), Layers::kDefault);
    rig.world.Advance(0.1);
    EXPECT_TRUE(rig.raycast->carrying()) << "freed parts may be carried away";
}

TEST(Raycast, ASecondFingersReleaseDoesNotEndTheFirstFingersCarry) {
    PointerRig rig;
    Rigidbody& body = rig.Box({0, 1.5f, 3});
    rig.world.Frame();
    rig.Press(body.position(), 0);
    ASSERT_TRUE(rig.raycast->carrying());
    // Finger 1 never touched anything, so its release matches no carry and is ignored.
    rig.raycast->TouchExit(1);
    rig.world.Advance(0.1);
    EXPECT_TRUE(rig.raycast->carrying());
    rig.raycast->TouchExit(0);
    EXPECT_FALSE(rig.raycast->carrying());
    EXPECT_FALSE(rig.raycast->pointer.has_value());
}

TEST(Raycast, ACarriedBodyThatIsDestroyedEndsTheCarryAndNothingIsRestoredOnIt) {
    PointerRig rig;
    Rigidbody& body = rig.Box({0, 1.5f, 3});
    rig.world.Frame();
    rig.Press(body.position());
    ASSERT_TRUE(rig.raycast->carrying());
    Destroy(&body.gameObject());
    // The body reference is dead from here on and must not be used again.
    rig.world.Frame();
    rig.world.Frame();
    EXPECT_FALSE(rig.raycast->carrying());
    // The finger is lifted after its body has gone. The release must not write the saved drag or
    // constraints back to it.
    rig.raycast->TouchExit(0);
}

TEST(Raycast, PickingUpIsForbiddenWhileDragRigidbodyIsOffButTapsAndDescriptionsGoOn) {
    PointerRig rig;
    Rigidbody& body = rig.Box({0, 1.5f, 3});
    auto& tap = body.gameObject().AddComponent<world::TapTarget>();
    int hits = 0;
    tap.onHit.AddListener([&hits] { ++hits; });
    rig.world.Frame();
    rig.Press(body.position());
    ASSERT_TRUE(rig.raycast->carrying());
    EXPECT_EQ(hits, 1);
    // The carry ends inside this call, with no frame in between.
    rig.raycast->SetDragRigidbody(false);
    EXPECT_FALSE(rig.raycast->carrying()) << "forbidding ends the carry";
    rig.Press(body.position());
    EXPECT_FALSE(rig.raycast->carrying());
    // The tap is counted although no carry begins, so reporting a hit does not depend on being
    // allowed to drag.
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(rig.detail->text(), "A box");
    rig.raycast->CalculateHit({2, 2}, 0);  // the floor, which says nothing about itself
    // A touch on something without a description clears the old one instead of leaving it on the
    // screen.
    EXPECT_EQ(rig.detail->text(), "");
}

TEST(Raycast, AutomaticRotationTurnsTheBodyToFaceTheCameraADegreeAStep) {
    PointerRig rig;
    Physics::SetGravity({0, 0, 0});
    Rigidbody& body = rig.Box({0, 1.5f, 3});
    body.SetRotation(Euler(0, 60, 0));
    rig.raycast->AutoRotation = true;
    rig.world.Frame();
    // Touched away from the middle on purpose: with automatic rotation the grab point must move to
    // the centre of mass, or the pull would work against the turning.
    rig.Press(body.position() + Vector3(0.05f, 0.05f, -0.1f));
    ASSERT_TRUE(rig.raycast->carrying());
    const Vector3 held = rig.GrabPoint();
    EXPECT_NEAR(glm::length(held - body.worldCenterOfMass()), 0, 1e-3f) << "held at its centre of mass";
    // The camera is on the −z side of the box. Turned 60 degrees from +z, the box starts about 120
    // degrees away from this.
    const Quaternion facing = LookRotation(Vector3(0, 0, -1));
    const float start = Angle(body.rotation(), facing);
    rig.world.Advance(0.5);
    const float after = Angle(body.rotation(), facing);
    EXPECT_LT(after, start);
    // Half a second is 30 steps, so at most 30 degrees may be gone; the other 1.5 allow for a step
    // more or less.
    EXPECT_GT(after, start - 0.5f * 60 - 1.5f) << "no more than a degree a frame";
    rig.world.Advance(3);
    // The body has followed the finger a little to the side, so it faces the camera from there.
    Vector3 toCamera = rig.cam->transform().position() - body.position();
    // Height is left out because the body turns to the camera's direction on the level and does
    // not tilt up to it.
    toCamera.y = 0;
    EXPECT_LT(Angle(body.rotation(), LookRotation(glm::normalize(toCamera))), 0.05f);
}
