/*
 * Checks when trigger volumes report bodies, by reading the event strings that Recorder components
 * collect. Each test places a trigger box with a Recorder, lets a body fall or come to rest,
 * advances the world, and then compares the Enter, Stay and Exit entries on the volume and, in
 * some tests, on the body too. Where one test has several phases, it either clears the logs or
 * counts entries that an earlier phase did not produce.
 */
#include <gtest/gtest.h>

#include "platform/physics/SphereCollider.h"
#include "PhysicsScene.h"

using namespace qx::platform;
using qx::test::Recorder;
using qx::test::World;

namespace {

// A trigger box with a recorder on its object.
Recorder& Volume(World& world, const std::string& name, Vector3 position, Vector3 size) {
    // The Recorder sits on the box's own object, so callers reach the collider and the transform
    // through the reference returned here.
    BoxCollider& box = qx::test::StaticBox(world, name, position, size);
    box.SetIsTrigger(true);
    return box.gameObject().AddComponent<Recorder>();
}

}  // namespace

TEST(Trigger, ABodyFallingThroughReportsEnterOnceStayWhileInsideAndExitOnceToBothSides) {
    World world;
    Recorder& zone = Volume(world, "Zone", {0, 0, 0}, {4, 2, 4});
    Rigidbody& ball = qx::test::LooseBox(world, "Ball", {0, 3, 0}, {0.4f, 0.4f, 0.4f});
    Recorder& ballLog = ball.gameObject().AddComponent<Recorder>();
    world.Advance(2.5);
    // Also the precondition for the exit checks: the zone's underside is at -1, so a box below -3
    // has surely left it.
    ASSERT_LT(ball.transform().position().y, -3.0f);  // a trigger never stops anything

    EXPECT_EQ(zone.Count("TriggerEnter:Ball"), 1);
    EXPECT_EQ(zone.Count("TriggerExit:Ball"), 1);
    EXPECT_GE(zone.Count("TriggerStay:Ball"), 3);
    EXPECT_EQ(zone.log.front(), "TriggerEnter:Ball");
    EXPECT_EQ(zone.log.back(), "TriggerExit:Ball");
    EXPECT_EQ(ballLog.Count("TriggerEnter:Zone"), 1);
    EXPECT_EQ(ballLog.Count("TriggerExit:Zone"), 1);
    // An overlap with a trigger must not be reported as a contact as well.
    EXPECT_EQ(ballLog.CountPrefix("Collision"), 0);
}

TEST(Trigger, DisablingTheVolumeEndsWhatIsInsideOnceAndEnablingFindsItAgain) {
    World world;
    qx::test::Ground(world);
    // The zone spans y 0 to 2, so the unit box resting at 0.5 lies wholly inside it.
    Recorder& zone = Volume(world, "Zone", {0, 1, 0}, {4, 2, 4});
    Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 0.5f, 0});
    Recorder& boxLog = box.gameObject().AddComponent<Recorder>();
    world.Advance(3);
    ASSERT_TRUE(box.IsSleeping());
    EXPECT_EQ(zone.Count("TriggerEnter:Box"), 1);
    // Asleep inside, it is still inside.
    const int stays = zone.Count("TriggerStay:Box");
    world.Advance(0.2);
    EXPECT_GT(zone.Count("TriggerStay:Box"), stays);

    zone.log.clear();
    boxLog.log.clear();
    BoxCollider* volume = zone.GetComponent<BoxCollider>();
    volume->SetEnabled(false);
    // No time is advanced between disabling and this check, so the exit has to be delivered within
    // SetEnabled itself.
    EXPECT_EQ(zone.log, (std::vector<std::string>{"TriggerExit:Box"}));
    EXPECT_EQ(boxLog.Count("TriggerExit:Zone"), 1);
    world.Advance(0.5);
    // The steps that follow must not report the same exit a second time.
    EXPECT_EQ(zone.log.size(), 1u);

    volume->SetEnabled(true);
    world.Advance(0.1);
    // The log still holds the exit from before but no enter, so this one comes from enabling the
    // volume around a body that never moved.
    EXPECT_EQ(zone.Count("TriggerEnter:Box"), 1);

    // Deactivating the volume's object: the box hears the exit; the inactive volume hears nothing.
    zone.log.clear();
    boxLog.log.clear();
    zone.gameObject().SetActive(false);
    EXPECT_EQ(boxLog.log, (std::vector<std::string>{"TriggerExit:Zone"}));
    EXPECT_TRUE(zone.log.empty());
}

TEST(Trigger, AVolumeMovedByCodeFindsAndLeavesASleepingBody) {
    World world;
    qx::test::Ground(world);
    Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 0.5f, 0});
    // Spanning x 9 to 11, the zone starts well clear of the box at x = 0.
    Recorder& zone = Volume(world, "Zone", {10, 1, 0}, {2, 2, 2});
    world.Advance(3);
    ASSERT_TRUE(box.IsSleeping());
    EXPECT_TRUE(zone.log.empty());

    zone.transform().SetPosition({0, 1, 0});
    world.Advance(0.1);
    EXPECT_EQ(zone.Count("TriggerEnter:Box"), 1);
    zone.transform().SetPosition({0, 10, 0});
    world.Advance(0.1);
    EXPECT_EQ(zone.Count("TriggerExit:Box"), 1);
    EXPECT_TRUE(box.IsSleeping());  // a trigger wakes nothing
}

TEST(Trigger, AChildVolumeOfABodyReportsToTheBodysObjectAndIgnoresItsOwnBody) {
    World world;
    qx::test::Ground(world);
    // A case with a slot volume on a child: the slot must not see the case itself.
    Rigidbody& host = qx::test::LooseBox(world, "Case", {0, 0.5f, 0}, {2, 1, 2});
    Recorder& hostLog = host.gameObject().AddComponent<Recorder>();
    GameObject* slot = host.gameObject().CreateChild("Slot");
    // The slot's centre is at 0.5 + 0.75 = 1.25, so it spans y 1.0 to 1.5 and touches the top of
    // its own case. That makes the check against self-reports meaningful.
    slot->transform().SetLocalPosition({0, 0.75f, 0});
    auto& volume = slot->AddComponent<BoxCollider>();
    volume.SetIsTrigger(true);
    volume.SetSize({1, 0.5f, 1});
    Recorder& slotLog = slot->AddComponent<Recorder>();
    // The child has no Rigidbody of its own, so its collider belongs to the parent's body. This
    // link is why the host's log hears of the part too.
    EXPECT_EQ(volume.attachedRigidbody(), &host);

    // Resting on the case's top at 1.0 with a half height of 0.15, the part ends at 1.15, inside
    // the slot.
    Rigidbody& part = qx::test::LooseBox(world, "Part", {0, 3, 0}, {0.3f, 0.3f, 0.3f});
    world.Advance(2);
    EXPECT_EQ(slotLog.Count("TriggerEnter:Part"), 1);
    EXPECT_EQ(hostLog.Count("TriggerEnter:Part"), 1);
    EXPECT_EQ(slotLog.CountPrefix("TriggerEnter:Case"), 0);
    EXPECT_EQ(slotLog.CountPrefix("TriggerEnter:Ground"), 0);
    // The part lands on the case (the slot volume lets it through) and rests inside the volume.
    EXPECT_NEAR(part.transform().position().y, 1.15f, 0.03f);
    EXPECT_EQ(slotLog.Count("TriggerExit:Part"), 0);
}
