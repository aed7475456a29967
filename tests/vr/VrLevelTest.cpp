/*
 * Plays the VR level and checks how it loads over a room, how it is played through and how it
 * hands control back. Most tests use RoomAndLevel in a fixed order: Enter has the room load the
 * level and runs frames until an instance exists, then Boot runs on until the level is ready. The
 * level is looked up afresh through VirtualWorld::Instance(), which is null again once the level
 * has closed. Enemy::count and BitcoinManager are reached statically, so the full visit also
 * checks what they hold after the level is gone.
 */
#include <gtest/gtest.h>

#include "content/RoomWorld.h"
#include "content/vr/VrScene.h"
#include "content/vr/VrSounds.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Find.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "shop/BitcoinManager.h"
#include "vr/Enemy.h"
#include "vr/Furnace.h"
#include "vr/NavMesh.h"
#include "vr/NavMeshAgent.h"
#include "vr/Player.h"
#include "vr/Receiver.h"
#include "vr/VirtualWorld.h"
#include "world/Item.h"

using namespace qx;
using namespace qx::platform;
using qx::test::RoomWorld;

namespace {

// A room with the level loaded on top of it, the way the room's controller does it.
struct RoomAndLevel {
    RoomWorld room{RoomWorld::NewRoom(0)};

    SceneManager& scenes() { return room.world.engine().scenes(); }
    vr::VirtualWorld* level() { return vr::VirtualWorld::Instance(); }

    void Enter() {
        room.main().EnterVirtualWorld();
        // The level need not exist when EnterVirtualWorld returns, so frames run until it does, 30
        // at most. Running out is not reported here; callers that go on to dereference level()
        // rely on the load having come within that limit.
        for (int i = 0; i < 30 && !level(); ++i) room.world.Frame();
        // One more frame runs with the level present before the caller looks at it.
        room.world.Frame();
    }
    // Needs Enter first, because it reads through level() without a null check. A failed
    // ASSERT_TRUE returns from Boot alone, so the calling test records the failure and still runs
    // on.
    void Boot() {
        for (int i = 0; i < 1000 && !level()->ready; ++i) room.world.Frame();
        ASSERT_TRUE(level()->ready);
    }
};

// Calls the receiver's Hit directly, so neither a pointer position nor a collider takes part. As
// in Boot, the ASSERT leaves only this helper.
void Tap(GameObject& target) {
    auto* receiver = target.GetComponent<vr::Receiver>();
    ASSERT_NE(receiver, nullptr) << target.name();
    receiver->Hit();
}

}  // namespace

TEST(VrLevel, EnteringTwiceLoadsTheLevelOnceOnTopOfTheRoom) {
    RoomAndLevel rig;
    rig.room.main().EnterVirtualWorld();
    // The second call comes before any frame has run, when the first load may still be pending. It
    // must be swallowed: the room and one level make two scenes, and there is one VirtualWorld.
    rig.room.main().EnterVirtualWorld();
    rig.room.world.Advance(0.5);
    ASSERT_NE(rig.level(), nullptr);
    EXPECT_EQ(rig.scenes().sceneCount(), 2u);
    EXPECT_EQ(rig.scenes().GetActiveScene().name(), "VR");
    EXPECT_TRUE(rig.room.main().outside);
    EXPECT_FALSE(rig.room.player().gameObject().activeSelf());
    EXPECT_TRUE(rig.room.player().pauseControls);
    EXPECT_EQ(FindObjectsOfType<vr::VirtualWorld>().size(), 1u);
    // The level's player is the one tagged "Player" now: enemies go for it.
    EXPECT_EQ(GameObject::FindWithTag("Player"), &rig.level()->player->gameObject());
}

TEST(VrLevel, BothRoomsHaveAStationThatTakesThePlayerIn) {
    for (int layout : {0, 1}) {
        // The room lives for one pass of the loop, so the second layout does not start with the
        // first one's level still loaded.
        RoomWorld room(RoomWorld::NewRoom(layout));
        auto* entry = FindObjectOfType<vr::VirtualWorldEntry>();
        ASSERT_NE(entry, nullptr) << "layout " << layout;
        // Hit is called directly below and would work without a collider, so the collider needs
        // its own check.
        EXPECT_NE(entry->GetComponent<Collider>(), nullptr) << "a tap must be able to land on it";
        entry->Hit();
        room.world.Advance(0.5);
        EXPECT_EQ(room.world.engine().scenes().sceneCount(), 2u);
        EXPECT_NE(vr::VirtualWorld::Instance(), nullptr);
    }
}

TEST(VrLevel, ClosingOnTopOfTheRoomGivesControlBack) {
    RoomAndLevel rig;
    rig.Enter();
    rig.Boot();
    rig.level()->Close();
    // Close is given a few frames to take effect before the level's instance and scene are
    // expected to be gone.
    rig.room.world.Advance(0.2);
    EXPECT_EQ(rig.level(), nullptr);
    EXPECT_EQ(rig.scenes().sceneCount(), 1u);
    EXPECT_FALSE(rig.room.main().outside);
    EXPECT_TRUE(rig.room.player().gameObject().activeSelf());
    EXPECT_FALSE(rig.room.player().pauseControls);
    EXPECT_TRUE(rig.room.main().others->activeSelf());
    // And the way in works again.
    rig.Enter();
    EXPECT_NE(rig.level(), nullptr);
    EXPECT_EQ(rig.scenes().sceneCount(), 2u);
}

TEST(VrLevel, TheBackButtonClosesTheLevelOnceItIsReady) {
    RoomAndLevel rig;
    InputModule::Of(rig.room.world.engine());
    InputState& input = Input::state();
    rig.Enter();
    // Press and release go into separate frames, so each change is seen by a frame of its own. At
    // this point the level is not ready and must ignore the key; the same press after Boot closes
    // it.
    input.PushKey(KeyCode::Escape, true);
    rig.room.world.Frame();
    input.PushKey(KeyCode::Escape, false);
    rig.room.world.Frame();
    EXPECT_NE(rig.level(), nullptr) << "still starting up";
    rig.Boot();
    input.PushKey(KeyCode::Escape, true);
    rig.room.world.Frame();
    input.PushKey(KeyCode::Escape, false);
    rig.room.world.Advance(0.2);
    EXPECT_EQ(rig.level(), nullptr);
    EXPECT_FALSE(rig.room.main().outside);
}

TEST(VrLevel, ClosingALevelOpenedOnItsOwnLoadsTheFirstScene) {
    content::RegisterContent();
    test::World world;
    InstallAudio(world.engine(), AudioBackendKind::Null);
    // No room lies beneath the level here, so Close has nothing to uncover and must end in the
    // scene with build index 0.
    world.engine().scenes().LoadSceneNow(content::kVrSceneIndex);
    world.Frame(0);
    ASSERT_NE(vr::VirtualWorld::Instance(), nullptr);
    vr::VirtualWorld::Instance()->Close();
    world.Advance(0.2);
    EXPECT_EQ(world.engine().scenes().GetActiveScene().buildIndex(), 0);
    EXPECT_EQ(vr::VirtualWorld::Instance(), nullptr);
}

TEST(VrLevel, TheLevelsMeshLeadsEverySpawnPointToThePlayer) {
    RoomAndLevel rig;
    rig.Enter();
    vr::VirtualWorld& level = *rig.level();
    ASSERT_NE(level.navMesh, nullptr);
    const Vector3 player = level.player->transform().position();
    for (Vector3 spawn : level.spawnPoints) {
        const auto path = level.navMesh->FindPath(spawn, player);
        ASSERT_GE(path.size(), 2u);
        // Heights are zeroed on both sides, so only the distance on the ground counts, not how far
        // the player's transform is above the mesh.
        EXPECT_LT(glm::distance(Vector3(path.back().x, 0, path.back().z), Vector3(player.x, 0, player.z)), 0.6f);
    }
}

TEST(VrLevel, OnceTheBarrierIsGoneTheEnemiesCanFollowIntoTheAlcove) {
    RoomAndLevel rig;
    rig.Enter();
    rig.Boot();
    vr::VirtualWorld& level = *rig.level();
    // Agents have to exist before the barrier goes, because the last check is that those same
    // agents end up on the level's current mesh.
    rig.room.world.Advance(6);
    const auto agents = FindObjectsOfType<vr::NavMeshAgent>();
    ASSERT_FALSE(agents.empty());
    const Vector3 alcove = level.bitcoin->transform().position() * Vector3(1, 0, 1);
    // Gives the ground distance between the path's last point and the alcove. An empty path counts
    // as 1e9, so "no path" and "a path that stops short" both pass as blocked and both fail as
    // reached. The mesh is read through the level on each call, so a mesh replaced by ClearBarrier
    // would be picked up.
    auto reach = [&] {
        const auto path = level.navMesh->FindPath(level.spawnPoints.front(), alcove);
        return path.empty() ? 1e9f : glm::distance(path.back() * Vector3(1, 0, 1), alcove);
    };
    EXPECT_GT(reach(), 1.0f) << "the barrier stands";
    level.EnoughFuel();
    level.ClearBarrier();
    EXPECT_LT(reach(), 0.6f);
    // The agents were collected before the barrier went; one still pointing at an earlier mesh
    // would fail here.
    for (vr::NavMeshAgent* agent : agents) EXPECT_EQ(agent->navMesh, level.navMesh.get());
}

// The whole visit: in from the room, enemies come, three crates into the furnace, the barrier,
// the bitcoin, and back to a room that is as it was with one more bitcoin.
TEST(VrLevel, AVisitFromTheRoomEarnsOneBitcoinAndLeavesTheRoomAsItWas) {
    RoomAndLevel rig;
    // Reloading first makes the starting balance the stored one. The reload at the end then shows
    // that the extra coin was saved and not merely held in memory.
    shop::BitcoinManager::Reload();
    const float coins = shop::BitcoinManager::Bitcoin();
    const std::int32_t money = rig.room.main().Money();
    const std::size_t items = FindObjectsOfType<world::Item>().size();
    const Vector3 where = rig.room.player().transform().position();

    rig.Enter();
    rig.Boot();
    vr::VirtualWorld& level = *rig.level();
    rig.room.world.Advance(6);
    EXPECT_GE(vr::Enemy::count, 1);

    // Three crates dropped into the furnace's mouth (a push would take a long walk).
    auto* furnace = FindObjectOfType<vr::Furnace>();
    ASSERT_NE(furnace, nullptr);
    std::vector<Rigidbody*> crates;
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) {
        // rfind with position 0 can match only at the start, so this is a prefix test: "Crate 2"
        // passes, "Big Crate" does not.
        if (body->gameObject().name().rfind("Crate", 0) == 0) crates.push_back(body);
    }
    ASSERT_GE(crates.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // For i = 0, 1, 2 the sideways offset is -0.5, 0 and 0.5, each 1.5 above the furnace.
        // Every crate gets a second of small physics steps to fall in before the next one is
        // placed.
        crates[static_cast<std::size_t>(i)]->SetPosition(furnace->transform().position() + Vector3(0.5f * static_cast<float>(i - 1), 1.5f, 0));
        rig.room.world.Advance(1.0, 0.02);
    }
    EXPECT_EQ(furnace->fuel, 3);
    EXPECT_TRUE(level.fuelDone);

    // The order matters: fuel first, then the barrier, then the bitcoin behind it.
    Tap(*level.barrier);
    EXPECT_FALSE(level.barrier->activeSelf());
    EXPECT_TRUE(level.explode->activeSelf());
    Tap(*level.bitcoin);
    EXPECT_FALSE(level.bitcoin->activeSelf());
    EXPECT_FLOAT_EQ(shop::BitcoinManager::Bitcoin(), coins + 1);

    level.Close();
    rig.room.world.Advance(0.5);
    EXPECT_EQ(rig.scenes().sceneCount(), 1u);
    // The count is static and outlives the scene, so it returns to 0 only if the level's enemies
    // are taken off it when the level goes.
    EXPECT_EQ(vr::Enemy::count, 0);
    EXPECT_FALSE(rig.room.main().outside);
    EXPECT_EQ(rig.room.main().Money(), money);
    EXPECT_EQ(FindObjectsOfType<world::Item>().size(), items);
    EXPECT_LT(glm::distance(rig.room.player().transform().position(), where), 0.3f);
    shop::BitcoinManager::Reload();
    EXPECT_FLOAT_EQ(shop::BitcoinManager::Bitcoin(), coins + 1);
}

TEST(VrLevel, EnemiesFindThePlayerAndBlowUpNextToIt) {
    RoomAndLevel rig;
    rig.Enter();
    rig.Boot();
    vr::VirtualWorld& level = *rig.level();
    // 60 * 40 = 2400 frames, the 40 s of the message at 60 frames a second. The loop ends early at
    // the first damage.
    for (int i = 0; i < 60 * 40 && level.health >= 100; ++i) rig.room.world.Frame();
    EXPECT_LT(level.health, 100) << "no enemy reached the player in 40 s";
}

TEST(VrLevel, TheLevelsSoundsAreMadeTheSameEveryTimeAndHeard) {
    for (const char* name : {"VR Hit", "VR Countdown", "VR Derez", "VR Pickup"}) {
        const std::vector<float> a = content::SynthesizeVrSound(name);
        ASSERT_FALSE(a.empty()) << name;
        // Two separate calls must agree sample for sample, so the synthesis may not depend on
        // anything that changes between calls.
        EXPECT_EQ(a, content::SynthesizeVrSound(name)) << name;
        float peak = 0;
        for (float v : a) peak = std::max(peak, std::fabs(v));
        // The peak is taken over absolute values: above 0.3 so the sound is not nearly silent, at
        // most 1 so it stays within full scale.
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LE(peak, 1.0f) << name;
    }
    // The countdown's beeps last as long as its flashes.
    EXPECT_NEAR(static_cast<float>(content::SynthesizeVrSound("VR Countdown").size()) / 44100, 2.05f, 0.01f);
    // An unknown name gives an empty buffer, not an exception.
    EXPECT_TRUE(content::SynthesizeVrSound("VR Nothing").empty());
}
