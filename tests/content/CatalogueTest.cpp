/*
 * Loads small model lists from text and checks inheritance, error reports and the templates they
 * yield. A kind has to be registered before the text that uses it, and a base has to stand before
 * the models that build on it. Bad entries are reported one by one while the good ones still
 * become available.
 */
#include <gtest/gtest.h>

#include "content/Catalogue.h"
#include "platform/codec/DecodeError.h"
#include "platform/scene/Resources.h"
#include "support/World.h"

using namespace qx::content;
using namespace qx::platform;

TEST(Catalogue, ModelsInheritFromTheirBaseAndRegisterTemplates) {
    Catalogue::RegisterKind("test-crate", [](const CatalogueEntry& e) {
        auto go = GameObject::Make();
        go->transform().SetLocalScale(Vector3(e.Float("size", 1)));
        go->SetTag(e.String("tag", "Untagged"));
        return go;
    });
    auto problems = Catalogue::LoadText(R"({"models":[
        {"spawnId":"TestCrate","kind":"test-crate","size":2,"tag":"Box","nested":{"a":1,"b":2}},
        {"spawnId":"TestCrateBig","base":"TestCrate","size":5,"nested":{"b":3}},
        {"spawnId":"TestBroken","kind":"no-such-kind"},
        {"spawnId":"TestOrphan","base":"Later","kind":"test-crate"},
        {"spawnId":"TestCrate","kind":"test-crate"},
        {"kind":"test-crate"},
        7
    ]})", "test.json");
    // Two of the seven entries are good. The others fail by unknown kind, a base not loaded, a
    // repeated id, a missing id and a value that is no object.
    EXPECT_EQ(problems.size(), 5u);
    const CatalogueEntry* big = Catalogue::Find("TestCrateBig");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->kind, "test-crate");
    EXPECT_FLOAT_EQ(big->Float("size"), 5);
    EXPECT_EQ(big->String("tag"), "Box");
    EXPECT_EQ(big->data["nested"]["a"], 1);
    // Nested objects merge key by key: b is overridden while a still comes from the base.
    EXPECT_EQ(big->data["nested"]["b"], 3);
    EXPECT_THROW(big->Int("tag"), DecodeError);
    EXPECT_EQ(Catalogue::Find("TestBroken"), nullptr);

    qx::test::World world;
    const Template* t = Resources::Load("Components/TestCrateBig");
    ASSERT_NE(t, nullptr);
    GameObject* go = Instantiate(*t, Vector3(0), IdentityRotation());
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "TestCrateBig");
    EXPECT_EQ(go->tag(), "Box");
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 5);
}

TEST(Catalogue, ABrokenFileCostsOnlyItself) {
    EXPECT_EQ(Catalogue::LoadText("{not json", "bad.json").size(), 1u);
    // This is valid JSON, but it lacks the "models" list.
    EXPECT_EQ(Catalogue::LoadText(R"({"entries":[]})", "wrong.json").size(), 1u);
}
