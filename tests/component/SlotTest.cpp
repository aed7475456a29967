/*
 * Feeds loose parts to a trigger slot on a fixed host and checks how they are accepted, held,
 * released and refused. A fitted item becomes a child of the slot, changes layer and is tied to
 * the host's body by a breakable joint. Freeing it undoes all this, but its Connector stays for
 * another second, during which slots refuse it. Detection happens in the physics simulation, so
 * the tests advance the world before checking, and wait out that second before they insert the
 * same item again.
 */
#include <gtest/gtest.h>

#include "HardwareRig.h"
#include "component/Connector.h"
#include "component/Slot.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/physics/FixedJoint.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Find.h"
#include "platform/scene/Layers.h"
#include "world/Item.h"

using namespace qx;
using namespace qx::platform;
using component::Slot;

namespace {

// A kinematic host with one plain slot on a child, its volume 0.2 m across, 0.5 m above the host.
struct SlotHost {
    GameObject* host;
    Slot* slot;
    explicit SlotHost(Vector3 position, std::vector<std::uint8_t> matches = {}, const std::string& target = "Part") {
        auto go = GameObject::Make("Host");
        go->transform().SetPosition(position);
        go->AddComponent<BoxCollider>().SetSize({0.6f, 0.1f, 0.6f});
        // Kinematic, so neither gravity nor a pull on a fitted part moves the host.
        go->AddComponent<Rigidbody>().SetIsKinematic(true);
        GameObject* s = go->CreateChild("Slot");
        // The volume spans 0.4 to 0.6 m while the host's box ends at 0.05 m, so a part in the slot
        // does not touch the host.
        s->transform().SetLocalPosition({0, 0.5f, 0});
        auto& box = s->AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize({0.2f, 0.2f, 0.2f});
        slot = &s->AddComponent<Slot>();
        slot->target = target;
        slot->matches = std::move(matches);
        host = test::Live(std::move(go));
    }
};

// The default position lies metres away from the hosts used here, so the item cannot enter a slot
// before a test puts it there.
world::Item& Loose(const std::string& tag, std::uint8_t match, Vector3 position = {5, 0.1f, 5}) {
    auto& item = test::MakePart<world::Item>("Item", tag, position, {0.05f, 0.05f, 0.05f});
    item.match = match;
    return item;
}

int OneShots() {
    int n = 0;
    // The comparison adds 1 for each object whose name matches and 0 for the rest.
    for (Transform* t : FindObjectsOfType<Transform>()) n += t->gameObject().name() == "One shot audio";
    return n;
}

}  // namespace

TEST(Slot, AcceptsByTagAndCompatibilityCode) {
    struct Case {
        std::vector<std::uint8_t> matches;
        std::string tag;
        std::uint8_t code;
        bool taken;
    };
    // An empty list accepts any code, otherwise the code has to be in the list; the tag must fit
    // in both cases. Code 0 is no wildcard: {3, 5} refuses it.
    const Case cases[] = {
        {{}, "Part", 0, true},     {{}, "Part", 77, true},    {{3}, "Part", 3, true}, {{3}, "Part", 4, false},
        {{3, 5}, "Part", 5, true}, {{3, 5}, "Part", 0, false}, {{}, "Other", 0, false},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no fitted part or waiting time carries over.
        test::World world;
        SlotHost host({0, 0, 0}, c.matches);
        world::Item& item = Loose(c.tag, c.code);
        int connected = 0;
        auto sub = item.SlotConnected.Subscribe([&] { ++connected; });
        const bool taken = test::Insert(world, item, *host.slot);
        EXPECT_EQ(taken, c.taken) << c.tag << " code " << int(c.code);
        EXPECT_EQ(connected, c.taken ? 1 : 0);
        if (!c.taken) continue;
        EXPECT_TRUE(host.slot->isUsing);
        EXPECT_EQ(item.gameObject().layer(), Layers::kFitted);
        EXPECT_EQ(item.transform().parent(), &host.slot->transform());
        auto* joint = item.GetComponent<FixedJoint>();
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->connectedBody(), host.host->GetComponent<Rigidbody>());
        // The knock test relies on this limit: its force of 5000 is far above 200.
        EXPECT_FLOAT_EQ(joint->breakForce(), 200);
        ASSERT_NE(item.GetComponent<component::Connector>(), nullptr);
        // Held in place, at the insert point plus the item's offset.
        world.Advance(1);
        EXPECT_NEAR(glm::length(item.transform().position() - Vector3(0, 0.5f, 0)), 0, 1e-3f);
    }
}

TEST(Slot, ATaggedColliderWithoutAnItemIsReportedAndLeftAlone) {
    test::World world;
    SlotHost host({0, 0, 0});
    // Has to exist before the stray object enters the slot, or the message would go unrecorded.
    LogRecorder log;
    GameObject* stray = world.Create("Stray");
    stray->SetTag("Part");
    stray->AddComponent<BoxCollider>().SetSize({0.05f, 0.05f, 0.05f});
    stray->AddComponent<Rigidbody>();
    stray->transform().SetPosition({0, 0.5f, 0});
    world.Advance(0.1);
    EXPECT_TRUE(log.Contains("Slot didn't have Item Class!"));
    EXPECT_FALSE(host.slot->isUsing);
}

TEST(Slot, AFreedItemIsRefusedByEverySlotForOneSecond) {
    test::World world;
    // Two slots 3 m apart, to show that the refusal belongs to the item and not to the slot it
    // left.
    SlotHost a({0, 0, 0}), b({3, 0, 0});
    world::Item& item = Loose("Part", 0);
    int disconnected = 0;
    auto sub = item.SlotDisconnected.Subscribe([&] { ++disconnected; });
    ASSERT_TRUE(test::Insert(world, item, *a.slot));
    // Glued after insertion, to show that the pull works despite the glue and also removes it.
    item.glue = true;
    test::Pull(item);
    EXPECT_FALSE(a.slot->isUsing);
    EXPECT_EQ(disconnected, 1);
    EXPECT_FALSE(item.glue) << "freeing clears the glue";
    EXPECT_EQ(item.gameObject().layer(), Layers::kDefault);
    EXPECT_EQ(item.transform().parent(), nullptr);
    // The joint is removed only once a frame has run, whereas the slot, layer and parent are
    // already correct right after the pull.
    world.Frame();
    EXPECT_EQ(item.GetComponent<FixedJoint>(), nullptr);

    // Within the second, neither slot takes it (Insert itself runs most of that second).
    auto& body = *item.GetComponent<Rigidbody>();
    body.SetPosition(test::VolumeCentre(*b.slot));
    world.Advance(0.3);
    EXPECT_FALSE(b.slot->isUsing);
    ASSERT_NE(item.GetComponent<component::Connector>(), nullptr);
    // Together with the 0.3 s above this makes 1.1 s, just past the refusal, so the Connector is
    // gone and the item fits again.
    world.Advance(0.8);
    EXPECT_EQ(item.GetComponent<component::Connector>(), nullptr);
    EXPECT_TRUE(test::Insert(world, item, *a.slot));
}

TEST(Slot, AGluedPartResistsKnocksButTheRemovalToolFreesIt) {
    for (bool glued : {false, true}) {
        test::World world;
        SlotHost host({0, 0, 0});
        world::Item& item = Loose("Part", 0);
        item.glue = glued;
        ASSERT_TRUE(test::Insert(world, item, *host.slot));
        auto& body = *item.GetComponent<Rigidbody>();
        // Enough to break an ordinary joint many times over; only the glue decides whether the
        // part stays.
        body.AddForce({0, 5000, 0}, ForceMode::Force);
        world.Advance(0.1);
        EXPECT_EQ(host.slot->isUsing, glued) << "glued " << glued;
        EXPECT_EQ(item.GetComponent<FixedJoint>() != nullptr, glued);
        if (!glued) {
            // Knocked out: freed the same way as by the tool, and refused for a second.
            EXPECT_EQ(item.gameObject().layer(), Layers::kDefault);
            EXPECT_NE(item.GetComponent<component::Connector>(), nullptr);
            continue;
        }
        test::Pull(item);
        EXPECT_FALSE(host.slot->isUsing);
        EXPECT_FALSE(item.glue);
    }
}

TEST(Slot, InsertionsMakeNoSoundDuringTheSlotsFirstSecond) {
    test::World world;
    SlotHost host({0, 0, 0});
    auto plug = AudioClip::FromSamples("plug", std::vector<float>(441, 0.1f), 1, 44100);
    host.slot->plug = plug;
    world::Item& item = Loose("Part", 0);
    // Where a loading room puts it: inside the volume at once.
    item.transform().SetPosition(test::VolumeCentre(*host.slot));
    // A short step keeps the insertion inside the slot's quiet first second.
    world.Advance(0.1);
    ASSERT_TRUE(host.slot->isUsing);
    EXPECT_TRUE(host.slot->preparing);
    EXPECT_EQ(OneShots(), 0);
    // 1.1 s have now passed since the slot came to life, so the quiet time is over.
    world.Advance(1);
    EXPECT_FALSE(host.slot->preparing);
    test::Pull(item);
    // Waits for the refusal after the pull to end; the next insertion is the one that must sound.
    world.Advance(1.1);
    ASSERT_TRUE(test::Insert(world, item, *host.slot));
    EXPECT_EQ(OneShots(), 1);
}

TEST(Slot, UnPlugFreesTheItemAndAnItemDestroyedInPlaceFreesTheSlot) {
    test::World world;
    SlotHost host({0, 0, 0});
    world::Item& item = Loose("Part", 0);
    ASSERT_TRUE(test::Insert(world, item, *host.slot));
    host.slot->UnPlug();
    EXPECT_FALSE(host.slot->isUsing);
    world.Frame();
    EXPECT_EQ(item.GetComponent<FixedJoint>(), nullptr);

    world.Advance(1.1);
    ASSERT_TRUE(test::Insert(world, item, *host.slot));
    // The item vanishes without a pull or UnPlug, so the slot has to notice by itself that it is
    // empty.
    Destroy(&item.gameObject());
    world.Advance(0.1);
    EXPECT_FALSE(host.slot->isUsing);
    world::Item& next = Loose("Part", 0);
    EXPECT_TRUE(test::Insert(world, next, *host.slot));
}

TEST(Slot, TheHintBoxCoversTheVolumeAndStaysHiddenUntilShown) {
    test::World world;
    SlotHost host({0, 0, 0});
    auto* box = host.slot->Volume();
    // The shifted centre and the turn make sure that the hint follows the actual volume. As a
    // child of the slot it inherits the rotation, so only the centre and the size have to be
    // copied.
    box->SetCenter({0.1f, 0, 0});
    host.slot->transform().SetLocalRotation(Euler(0, 30, 0));
    host.slot->EnableHint();
    ASSERT_TRUE(host.slot->hintRenderer);
    GameObject& hint = host.slot->hintRenderer->gameObject();
    EXPECT_EQ(hint.transform().parent(), &host.slot->transform());
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(hint.transform().localPosition(), Vector3(0.1f, 0, 0));
    EXPECT_EQ(hint.transform().localScale(), Vector3(0.2f));
    // A collider on the hint would take part in the physics right where parts are inserted.
    EXPECT_EQ(hint.GetComponent<Collider>(), nullptr);
    host.slot->ShowHint(true);
    EXPECT_TRUE(hint.activeSelf());
    host.slot->ShowHint(false);
    EXPECT_FALSE(hint.activeSelf());
}
