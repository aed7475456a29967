/*
 * Tests things lying about in the world: descriptions with translated keys, hooks, glue, glass,
 * crates, pictures and parts that change shape in a slot. Body makes the solid objects; most tests
 * then let one object fall on or hit another, run the world for a while and look at what has
 * changed or vanished. State is saved to and loaded from JSON directly, without a save file.
 * Templates are handed over by pointer, so they are declared before the world and outlive it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "frame/Localization.h"
#include "platform/codec/Base64.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Find.h"
#include "platform/scene/Resources.h"
#include "platform/render/Texture2D.h"
#include "support/World.h"
#include "world/Crate.h"
#include "world/CustomPaint.h"
#include "world/Destruction.h"
#include "world/Glue.h"
#include "world/Hook.h"
#include "world/Item.h"
#include "world/VarCollider.h"

using namespace qx;
using namespace qx::platform;

namespace {

GameObject* Body(test::World& world, const std::string& name, Vector3 pos, Vector3 size, float mass, const std::string& tag = "Untagged") {
    GameObject* go = world.Create(name);
    go->transform().SetPosition(pos);
    go->SetTag(tag);
    go->AddComponent<BoxCollider>().SetSize(size);
    // A mass of 0 means no Rigidbody at all, which gives walls and floors that never move.
    if (mass > 0) go->AddComponent<Rigidbody>().SetMass(mass);
    return go;
}

}  // namespace

TEST(Items, TranslateBracketReplacesTheOutermostKey) {
    // The table is tab-separated: its first row names the columns, and "Broken" reads "Defekt" in
    // the EN column.
    frame::Localization::SetTableForTesting("Key\tEN\nBroken\tDefekt\n");
    frame::Localization::SetLanguage("EN");
    EXPECT_EQ(world::Item::TranslateBracket("no braces"), "no braces");
    EXPECT_EQ(world::Item::TranslateBracket("only { open"), "only { open");
    EXPECT_EQ(world::Item::TranslateBracket("{Broken}"), "Defekt");
    EXPECT_EQ(world::Item::TranslateBracket("A fan. {Broken}"), "A fan. Defekt");
    // First "{" to last "}": two keys make one (unknown) key, shown as itself.
    EXPECT_EQ(world::Item::TranslateBracket("A {Broken} and {Broken}"), "A Broken} and {Broken");
    EXPECT_EQ(world::Item::TranslateBracket("{Unknown key}"), "Unknown key");
    // Takes the test table away again, since it is static and would be seen by later tests.
    frame::Localization::SetTableForTesting(std::nullopt);
}

TEST(Items, HookFixesOnArrivingAtAWallAndAHammerFreesIt) {
    test::World world;
    // The wall's face is at z = −0.2, which is 2.2 m from where the hook starts.
    Body(world, "Wall", {0, 1, -0.3f}, {4, 4, 0.2f}, 0, "Wall");
    GameObject* go = Body(world, "Hook", {0, 1, 2}, {0.1f, 0.1f, 0.1f}, 1);
    auto& rb = *go->GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    auto& hook = go->AddComponent<world::Hook>();
    // The hook first has to be seen away from the wall. It fastens on arriving, so it needs a
    // change from far to near.
    world.Advance(1.0);
    EXPECT_FALSE(hook.Hooked());
    rb.SetPosition({0, 1, 0});  // its back now faces the wall, 0.2 m away
    world.Advance(0.6);
    EXPECT_TRUE(hook.Hooked());
    EXPECT_TRUE(rb.isKinematic());

    // The hammer's underside is 0.45 above the hook's top; at 5 m/s it lands in less than a tenth
    // of a second.
    GameObject* hammer = Body(world, "Hammer", {0, 1.6f, 0}, {0.2f, 0.2f, 0.2f}, 2, "Hammer");
    hammer->GetComponent<Rigidbody>()->SetVelocity({0, -5, 0});
    world.Advance(0.5);
    EXPECT_FALSE(hook.Hooked());
    EXPECT_FALSE(rb.isKinematic());
    // Still at the wall: a fresh check finds it there as before and does not fix it again.
    rb.SetUseGravity(false);
    // The blow and the freed body's own motion are cancelled, so the hook is back in exactly the
    // place where it fastened before.
    rb.SetVelocity({0, 0, 0});
    rb.SetPosition({0, 1, 0});
    world.Advance(1.0);
    EXPECT_FALSE(hook.Hooked());

    nlohmann::ordered_json data;
    hook.ToData(data);
    // An ordered_json keeps the order of writing, so the first key shows that "hooked" is written
    // before "glue".
    EXPECT_EQ(data.begin().key(), "hooked");
    EXPECT_TRUE(data.contains("glue"));
    hook.FromData(nlohmann::ordered_json::object());
    // A missing "hooked" loads as not hooked.
    EXPECT_FALSE(hook.Hooked());
}

TEST(Items, GlueTakesOnlyFittedUngluedPartsAndIsUsedUp) {
    test::World world;
    GameObject* part = Body(world, "Part", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
    part->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto& item = part->AddComponent<world::Item>();
    GameObject* tube = Body(world, "Glue", {0, 2, 0}, {0.1f, 0.1f, 0.1f}, 0.1f, "Glue");
    tube->AddComponent<world::Glue>();
    Ref<GameObject> tubeRef(tube);
    // The tube falls about 1.7 m, which takes roughly 0.6 s, so it has surely touched the part by
    // then.
    world.Advance(1.0);  // falls on the loose part: nothing happens
    EXPECT_FALSE(item.glue);
    EXPECT_TRUE(tubeRef);

    // The joint is what makes the part count as fitted; nothing else about it changes between the
    // two tries.
    auto& joint = part->AddComponent<FixedJoint>();
    // A finite limit, so that the change to infinity can be seen: a glued joint no longer breaks.
    joint.SetBreakForce(200);
    tube->GetComponent<Rigidbody>()->SetPosition({0, 1, 0});
    tube->GetComponent<Rigidbody>()->SetVelocity({0, -3, 0});
    world.Advance(1.0);
    EXPECT_TRUE(item.glue);
    EXPECT_EQ(joint.breakForce(), Mathf::Infinity);
    EXPECT_FALSE(tubeRef);
}

TEST(Items, ShatteringHappensOnceWithOneDebrisThatGoesLater) {
    Template debris("Debris", [] { return GameObject::Make("Debris"); });
    test::World world;
    Body(world, "Floor", {0, -0.5f, 0}, {10, 1, 10}, 0);
    GameObject* vase = Body(world, "Vase", {0, 3, 0}, {0.3f, 0.3f, 0.3f}, 1);
    auto& glass = vase->AddComponent<world::Glass>();
    glass.spawn = &debris;
    glass.destroyTime = 2;
    // Two causes in the same frame, an explosion and a direct break. The second must find the
    // glass already broken, or there would be two lots of debris.
    glass.OnExplosionDamage();
    glass.Break();
    world.Frame();
    auto count = [&] {
        int n = 0;
        // Adds 1 for a matching name and 0 otherwise. Only root objects are looked at, so debris
        // hung under another object would be missed.
        for (GameObject* root : world.engine().activeScene().GetRootGameObjects()) n += root->name() == "Debris";
        return n;
    };
    EXPECT_EQ(count(), 1);
    world.Advance(2.1);
    EXPECT_EQ(count(), 0);
}

TEST(Items, AHammerOpensACrateWhoseBoxUnpacksItsContent) {
    Template content("Gift", [] {
        auto go = GameObject::Make("Gift");
        go->AddComponent<world::Item>();
        return go;
    });
    test::World world;
    Body(world, "Floor", {0, -0.5f, 0}, {10, 1, 10}, 0);
    GameObject* crate = Body(world, "Crate", {0, 0.5f, 0}, {1, 1, 1}, 5);
    GameObject* opened = crate->CreateChild("Opened");
    // The box inside must stay switched off, or it would unpack its content while the crate is
    // still whole.
    opened->SetActive(false);
    auto& box = opened->AddComponent<world::Box>();
    box.content = &content;
    box.position = {0, 0.2f, 0};
    crate->AddComponent<world::Crate>().broken = opened;
    world.Advance(0.5);
    // Half a second of standing on the floor has not opened it, so resting contact is no blow.
    EXPECT_TRUE(FindObjectsOfType<world::Item>().empty());
    Body(world, "Hammer", {0, 1.5f, 0}, {0.2f, 0.2f, 0.2f}, 1, "Hammer")->GetComponent<Rigidbody>()->SetVelocity({0, -4, 0});
    world.Advance(1.0);
    EXPECT_EQ(GameObject::FindByName("Crate"), nullptr);
    // The opened box has to leave its parent before the crate is destroyed, because children go
    // with their parent.
    EXPECT_EQ(opened->parent(), nullptr);
    ASSERT_EQ(FindObjectsOfType<world::Item>().size(), 1u);
    // The gift has no Rigidbody, so it stays where it was put: 0.2 above the box, as position
    // says.
    EXPECT_NEAR(FindObjectsOfType<world::Item>()[0]->transform().position().y, opened->transform().position().y + 0.2f, 0.01f);
}

TEST(Items, PicturesTravelAsBase64AndABlankPaperWritesNothing) {
    test::World world;
    GameObject* go = world.Create("Banner");
    auto& rend = go->AddComponent<MeshRenderer>();
    auto& loader = go->AddComponent<world::TextureLoader>();
    loader.rend = &rend;
    nlohmann::ordered_json blank;
    loader.ToData(blank);
    // No key at all is written, rather than an empty string.
    EXPECT_FALSE(blank.contains("dat"));

    auto pic = Texture2D::Create(4, 4, TextureFormat::RGB24);
    pic->Fill(Color::red());
    auto png = pic->EncodeToPNG();
    auto& paint = go->AddComponent<world::CustomPaint>();
    paint.rend = &rend;
    nlohmann::ordered_json data;
    data["dat"] = Base64::Encode(png);
    paint.FromData(data);
    // The component keeps the PNG bytes as they were decoded, so saving need not encode the
    // picture again.
    EXPECT_EQ(paint.data, png);
    ASSERT_NE(rend.sharedMaterial(), nullptr);
    EXPECT_NE(rend.sharedMaterial()->mainTexture(), nullptr);
    // Here a missing key is an error, unlike the hook's, which falls back to a default.
    EXPECT_THROW(paint.FromData(nlohmann::ordered_json::object()), std::exception);
    // Spaces and "!" are not in the Base64 alphabet, so the text fails at decoding, before any
    // picture is read.
    data["dat"] = "not base64 at all!";
    EXPECT_THROW(paint.FromData(data), std::exception);
}

TEST(Items, VarColliderTakesItsFittedShapeWhileInASlot) {
    test::World world;
    GameObject* go = world.Create("Card");
    auto& box = go->AddComponent<BoxCollider>();
    box.SetSize({1, 2, 3});
    auto& item = go->AddComponent<world::Item>();
    auto& var = go->AddComponent<world::VarCollider>();
    (void)var;
    var.attachedSize = {0.1f, 0.1f, 0.1f};
    // The item is told directly, so no slot or physics step is needed, and the collider changes
    // within the call.
    item.OnSlotConnected();
    EXPECT_EQ(box.size(), Vector3(0.1f));
    item.OnSlotDisconnected();
    // The size from before the connection has to be remembered, since attachedSize has overwritten
    // it on the box.
    EXPECT_EQ(box.size(), Vector3(1, 2, 3));
}
