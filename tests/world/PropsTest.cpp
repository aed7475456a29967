/*
 * Drives the physics props by hand: crates, bombs, bins and force fields are put in a small test
 * world, frames are stepped, and the outcome is read from counters, velocities and object handles.
 * Crate supplies the bodies and Knock a made-up contact, so a bomb can be hit with an exact
 * impulse without staging a crash. The tests with bodies switch gravity off, so that what moves a
 * crate is the prop under test. Gravity is shared by the whole process, so it is put back to -9.81
 * afterwards, by the test itself or by the BinRoom destructor.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frame/Main.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Find.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "support/World.h"
#include "world/IExplosionDamageHandler.h"
#include "world/Player.h"
#include "world/Seat.h"
#include "world/props/AddForce.h"
#include "world/props/Bomb.h"
#include "world/props/Dustbin.h"
#include "world/props/Explosion.h"
#include "world/props/HangingRope.h"

using namespace qx;
using namespace qx::platform;

namespace {

// Counts the damage calls instead of setting a flag, so that a second call for the same object
// shows up as 2.
struct Damageable : Component, world::IExplosionDamageHandler {
    int hits = 0;
    void OnExplosionDamage() override { ++hits; }
};

// An empty marker: it gives FindObjectsOfType something to count when a bomb spawns its effect.
struct Blast : Component {};

// Builds one body of mass 1 that may carry several colliders, which is how the tests tell "once
// per object" from "once per collider".
GameObject& Crate(test::World& world, Vector3 at, const std::string& tag = "Untagged", int colliders = 1) {
    GameObject* go = world.Create("Crate");
    go->SetTag(tag);
    go->transform().SetPosition(at);
    for (int i = 0; i < colliders; ++i) {
        auto& box = go->AddComponent<BoxCollider>();
        box.SetSize({0.1f, 0.1f, 0.1f});
        // Boxes 0.1 wide are set 0.12 apart, so they never overlap: three of them are centred at x
        // = 0, 0.12 and 0.24.
        box.SetCenter({0.12f * i, 0, 0});
    }
    go->AddComponent<Rigidbody>().SetMass(1);
    return *go;
}

// Only the impulse is filled in; its length equals the argument, which is the number compared with
// a bomb's threshold.
Collision Knock(float impulse) {
    Collision c;
    c.impulse = Vector3(0, impulse, 0);
    return c;
}

}  // namespace

TEST(Props, ABombGoesOffAtTheThresholdAndOnlyOnceHoweverOftenItIsHit) {
    test::World world;
    Physics::SetGravity({0, 0, 0});
    const Template& blast = Resources::Register("Effects/TestBlast", [] {
        auto go = GameObject::Make("Blast");
        go->AddComponent<Blast>();
        return go;
    });
    GameObject& bombObject = Crate(world, {0, 1, 0});
    auto& bomb = bombObject.AddComponent<world::Bomb>();
    bomb.explode = &blast;
    world.Frame();
    // 9.9 stays below the threshold and 10 just reaches it, so the two knocks pin the limit down
    // as inclusive.
    bomb.OnCollisionEnter(Knock(9.9f));
    EXPECT_FALSE(bomb.played);
    bomb.OnCollisionEnter(Knock(10));
    bomb.OnCollisionEnter(Knock(50));  // the second contact of the same step
    world.Frame();
    // Had the second knock set the bomb off again, two blasts would be counted here.
    EXPECT_EQ(FindObjectsOfType<Blast>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<world::Bomb>().size(), 0u) << "the bomb is gone";
    Physics::SetGravity({0, -9.81f, 0});
}

TEST(Props, AnExplosionDamagesAndPushesEachObjectOnceHoweverManyCollidersItHas) {
    test::World world;
    Physics::SetGravity({0, 0, 0});
    GameObject& single = Crate(world, {3, 0, 0});
    GameObject& triple = Crate(world, {-3, 0, 0}, "Untagged", 3);
    // At 8 m it lies past the damage range but still within the push range, so the two ranges are
    // told apart.
    GameObject& far = Crate(world, {0, 0, 8});
    auto& hitSingle = single.AddComponent<Damageable>();
    auto& hitTriple = triple.AddComponent<Damageable>();
    auto& hitFar = far.AddComponent<Damageable>();
    world.Frame();
    world.Create("Explosion")->AddComponent<world::Explosion>();
    world.Advance(0.1);
    EXPECT_EQ(hitSingle.hits, 1);
    EXPECT_EQ(hitTriple.hits, 1);
    EXPECT_EQ(hitFar.hits, 0) << "beyond the damage range";
    const float pushedOnce = glm::length(single.GetComponent<Rigidbody>()->velocity());
    // This lower bound makes sure there was a real push; otherwise the comparison with the triple
    // crate could pass on two zeros.
    EXPECT_GT(pushedOnce, 0.5f);
    // Same mass, a little nearer the centre, so a little harder; three pushes would be three times.
    EXPECT_LT(glm::length(triple.GetComponent<Rigidbody>()->velocity()), pushedOnce * 1.5f);
    EXPECT_GT(glm::length(far.GetComponent<Rigidbody>()->velocity()), 0) << "pushed within range";
    // With the 0.1 s already run this makes 2.2 s, just past the explosion's life.
    world.Advance(2.1);
    EXPECT_TRUE(FindObjectsOfType<world::Explosion>().empty()) << "gone after two seconds";
    Physics::SetGravity({0, -9.81f, 0});
}

TEST(Props, TheBoxRemovalBombClearsBoxesInRangeFirst) {
    test::World world;
    Physics::SetGravity({0, 0, 0});
    // A Ref turns false once its object is destroyed, so it can still be asked after the bomb has
    // gone off, when a plain reference could not.
    Ref<GameObject> nearBox(&Crate(world, {2, 0, 0}, "Box"));
    Ref<GameObject> farBox(&Crate(world, {20, 0, 0}, "Box"));
    // As near as the first box but without the "Box" tag: its survival shows that the tag decides
    // and not the distance alone.
    Ref<GameObject> other(&Crate(world, {-2, 0, 0}));
    GameObject& bombObject = Crate(world, {0, 0, 0});
    auto& bomb = bombObject.AddComponent<world::BoxRemovalBomb>();
    world.Frame();
    bomb.OnCollisionEnter(Knock(10));
    world.Frame();
    EXPECT_FALSE(nearBox);
    EXPECT_TRUE(farBox);
    EXPECT_TRUE(other);
    Physics::SetGravity({0, -9.81f, 0});
}

TEST(Props, ARopeSagsByItsSpareLengthAndHangsStraightWhenStretched) {
    // The vector is sized beforehand: its five entries stand for t = 0, 0.25, 0.5, 0.75 and 1
    // along the rope.
    std::vector<Vector3> points(5);
    world::HangingRope::Points({0, 2, 0}, {4, 2, 0}, 5, points);
    EXPECT_EQ(points.front(), Vector3(0, 2, 0));
    EXPECT_EQ(points.back(), Vector3(4, 2, 0));
    // Sag 2 × (5 − 4) = 2, lowered by s·t·(1 − t): 0.5 in the middle.
    EXPECT_NEAR(points[2].y, 1.5f, 1e-5f);
    EXPECT_NEAR(points[1].y, 2 - 2 * 0.25f * 0.75f, 1e-5f);
    EXPECT_NEAR(points[1].x, 1, 1e-5f);
    // The ends are now 10 apart with only 5 of rope. Taken as it stands, the sag would be 2 × (5 −
    // 10) = −10 and the middle would rise by 2.5, so negative spare length has to count as none.
    world::HangingRope::Points({0, 2, 0}, {10, 2, 0}, 5, points);
    for (const Vector3& p : points) EXPECT_FLOAT_EQ(p.y, 2);
}

namespace {

// A bin: a trigger box with a lid on a hinge, a player beside it.
struct BinRoom {
    test::World world;
    // These pointers lead to objects in the world above and are good only as long as the room
    // exists.
    frame::Main* main;
    world::Dustbin* bin;
    Transform* lid;
    world::Player* player;

    explicit BinRoom(bool hardcore = false) {
        Physics::SetGravity({0, 0, 0});
        main = &world.Create("Main")->AddComponent<frame::Main>();
        main->hardcore = hardcore;
        GameObject* go = world.Create("Bin");
        auto& volume = go->AddComponent<BoxCollider>();
        volume.SetSize({1, 1, 1});
        volume.SetIsTrigger(true);
        bin = &go->AddComponent<world::Dustbin>();
        GameObject* cover = world.Create("Lid", &go->transform());
        // The lid lies from 0.425 to 0.475, inside the bin's volume, which ends at 0.5. Its own
        // collider is therefore within the trigger too and must not be taken for rubbish.
        cover->transform().SetLocalPosition({0, 0.45f, 0});
        cover->AddComponent<BoxCollider>().SetSize({1, 0.05f, 1});
        lid = &cover->transform();
        bin->cover = lid;

        GameObject* body = world.Create("Player");
        body->SetTag("Player");
        // Five metres away, so the player is outside the bin until a test moves it in.
        body->transform().SetPosition({5, 0.95f, 0});
        auto& controller = body->AddComponent<CharacterController>();
        controller.SetHeight(1.8f);
        controller.SetRadius(0.3f);
        GameObject* mount = world.Create("Camera Mount", &body->transform());
        player = &body->AddComponent<world::Player>();
        player->cam = &mount->transform();
        world.Frame();
    }
    // Being in the destructor, this also runs when a failed ASSERT leaves the test early.
    ~BinRoom() { Physics::SetGravity({0, -9.81f, 0}); }
    // The lid's rotation is all that tells the bin whether it is open: 30 degrees off is open, no
    // rotation is closed.
    void Open() { lid->SetLocalRotation(Euler(-30, 0, 0)); }
    void Close() { lid->SetLocalRotation(IdentityRotation()); }
};

}  // namespace

TEST(Props, ClosingTheBinLidDisposesOfEverythingInsideExceptAnOccupiedSeat) {
    BinRoom room;
    // Two colliders at x = 0.1 and 0.22, both within the bin's half width of 0.5.
    Ref<GameObject> junk(&Crate(room.world, {0.1f, 0, 0}, "Untagged", 2));
    GameObject& chair = Crate(room.world, {-0.2f, 0, 0.2f});
    auto& seat = chair.AddComponent<world::Seat>();
    Ref<GameObject> outside(&Crate(room.world, {3, 0, 0}));
    room.world.Advance(0.1);
    EXPECT_EQ(room.bin->RubbishCount(*junk->GetComponent<Rigidbody>()), 2) << "each collider inside counts";
    seat.Sit();
    ASSERT_TRUE(seat.IsSitting());
    // The lid is closed already, so this changes nothing: emptying needs a change from open to
    // closed, not just a closed lid.
    room.Close();
    room.world.Advance(0.1);
    EXPECT_TRUE(junk) << "the lid was never opened";
    room.Open();
    // The bin must see the lid open for a frame. With Open and Close back to back it would find
    // the lid closed both times and dispose of nothing.
    room.world.Frame();
    room.Close();
    room.world.Advance(0.1);
    EXPECT_FALSE(junk);
    EXPECT_EQ(FindObjectsOfType<world::Seat>().size(), 1u) << "the chair with someone on it stays";
    EXPECT_TRUE(outside);
    EXPECT_FALSE(room.bin->detecting);
}

TEST(Props, APlayerInTheBinIsPutBackOutsideUnlessTheRoomIsHardcore) {
    for (bool hardcore : {false, true}) {
        SCOPED_TRACE(hardcore ? "hardcore" : "normal");
        BinRoom room(hardcore);
        room.player->transform().SetPosition({0, 0.2f, 0});
        // The player was moved through its transform, so physics has to be told before the first
        // step looks for overlaps.
        Physics::SyncTransforms();
        // The player falls freely here, so watch x and z for the moment it is put back.
        double putBackAt = -1;
        // Six seconds leave a margin past the expected five. In the hardcore round the loop runs
        // to its end and putBackAt stays at -1.
        for (double t = 0; t < 6 && putBackAt < 0; t += 1.0 / 60) {
            room.world.Frame();
            const Vector3 p = room.player->transform().position();
            if (std::abs(p.x - world::Dustbin::kReturnPoint.x) < 1e-3f && std::abs(p.z - world::Dustbin::kReturnPoint.z) < 1e-3f) putBackAt = t;
        }
        if (hardcore) {
            EXPECT_LT(putBackAt, 0);
        } else {
            EXPECT_NEAR(putBackAt, 5, 0.1);
        }
    }
}

TEST(Props, AForceFieldSetsTheVelocityOfWhatIsInsideAndLetsItPassThrough) {
    test::World world;
    Physics::SetGravity({0, 0, 0});
    GameObject* field = world.Create("Field");
    auto& volume = field->AddComponent<BoxCollider>();
    volume.SetSize({4, 4, 4});
    volume.SetIsTrigger(true);
    auto& force = field->AddComponent<world::AddForce>();
    force.velocity = {0, 3, 0};
    force.ignore = true;
    // Two colliders on one body: the field must count both in and both out before it treats the
    // crate as gone.
    GameObject& crate = Crate(world, {0, 0, 0}, "Untagged", 2);
    world.Advance(0.1);
    // Still 3 after several steps, so the velocity is set and not added up.
    EXPECT_NEAR(crate.GetComponent<Rigidbody>()->velocity().y, 3, 1e-3f);
    EXPECT_EQ(crate.layer(), LayerMask::NameToLayer("Cross"));
    EXPECT_EQ(force.InsideCount(crate), 2);
    // The crate's lower edge has to rise 2.05 m to clear the field, which takes about 0.7 s at 3
    // m/s; two seconds are plenty.
    world.Advance(2);
    EXPECT_EQ(crate.layer(), Layers::kDefault) << "back once it has left";
    EXPECT_EQ(force.InsideCount(crate), 0);
    Physics::SetGravity({0, -9.81f, 0});
}
