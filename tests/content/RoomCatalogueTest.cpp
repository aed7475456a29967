/*
 * Tests of how room items come from data: the catalogue's models, the ModelBuilder that turns JSON
 * into objects with parts, colliders and bodies, and the pictures those parts use. Small models
 * written inline fix the meaning of single fields and the wording of errors, while the catalogue
 * test runs over the real entries. Content is registered before the catalogue, its kinds and the
 * component templates are read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/Catalogue.h"
#include "content/Content.h"
#include "content/ItemKinds.h"
#include "content/ModelBuilder.h"
#include "content/TextureLibrary.h"
#include "platform/codec/DecodeError.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "support/World.h"
#include "world/Item.h"

using namespace qx;
using namespace qx::content;
using namespace qx::platform;
using Value = nlohmann::ordered_json;

namespace {

// The tolerance absorbs rounding, for example from a quarter turn, where a side that should
// measure 0 need not come out as exactly 0.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(RoomCatalogue, EveryModelBuildsAndCarriesWhatItsKindPromises) {
    RegisterContent();
    const auto kinds = ItemKindNames();
    std::set<std::string> seen;
    test::World world;
    for (const CatalogueEntry* entry : Catalogue::Entries()) {
        SCOPED_TRACE(entry->spawnId);
        std::unique_ptr<GameObject> built;
        // Each entry is made twice: once directly from the catalogue, to be checked against its
        // kind, and once from the registered template, to be run in the world.
        ASSERT_NO_THROW(built = Catalogue::Build(*entry));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(CheckItemKind(entry->kind, *built), "");
        seen.insert(entry->kind);
        // Live, it wakes and starts without trouble.
        const Template* t = Resources::Load("Components/" + entry->spawnId);
        ASSERT_NE(t, nullptr);
        GameObject* live = Instantiate(*t, Vector3(0, 50, 0), IdentityRotation());
        ASSERT_NE(live, nullptr);
    }
    world.Frame(0);
    // The opposite direction of the loop above: every registered kind must be used by at least one
    // model, so a new kind needs a model too.
    for (const std::string& kind : kinds) EXPECT_TRUE(seen.count(kind)) << "no model of the kind " << kind;
}

TEST(RoomCatalogue, AKindNoticesWhatAModelLacks) {
    test::World world;
    auto bare = GameObject::Make("Bare");
    EXPECT_NE(CheckItemKind("seat", *bare), "");
    EXPECT_NE(CheckItemKind("debris", *bare), "");
    bare->AddComponent<world::Item>().spawnId = "Bare";
    EXPECT_NE(CheckItemKind("furniture", *bare), "");  // no body, collider or looks
    // A kind that is not known gets the same answer as a model that lacks nothing.
    EXPECT_EQ(CheckItemKind("some-other-kind", *bare), "");
}

TEST(ModelBuilder, PartsTakeTheirSizeInMetresWhateverTheirShape) {
    // A size has as many numbers as its shape needs. The cylinder's are diameter and height, so
    // [0.4, 1.0] measures 0.4 x 1 x 0.4; the plane's are width and depth, so [4, 6] measures 4 x 0
    // x 6.
    const Value model = Value::parse(R"({"parts":[
        {"name":"Box","shape":"box","size":[1,2,3],"pos":[0,1,0]},
        {"name":"Can","shape":"cylinder","size":[0.4,1.0],"pos":[2,0.5,0]},
        {"name":"Ball","shape":"sphere","size":[0.3,0.3,0.3]},
        {"name":"Floor","shape":"plane","size":[4,6]},
        {"name":"Sign","shape":"quad","size":[0.5,0.25],"rot":[0,90,0]}]})");
    test::World world;
    auto go = ModelBuilder::Build(model, "Shapes", "test");
    GameObject* live = GameObject::Attach(std::move(go));
    // Measures the renderer's bounds along the world axes, so rotation counts: the sign, 0.5 wide,
    // has that width along z after its turn.
    auto size = [&](const char* part) { return ModelBuilder::RendererOf(*live, part, "test").bounds().size(); };
    ExpectNear(size("Box"), {1, 2, 3});
    ExpectNear(size("Can"), {0.4f, 1.0f, 0.4f});
    ExpectNear(size("Ball"), {0.3f, 0.3f, 0.3f});
    ExpectNear(size("Floor"), {4, 0, 6});
    ExpectNear(size("Sign"), {0, 0.25f, 0.5f});  // turned a quarter about the vertical
    ExpectNear(ModelBuilder::Child(*live, "Box", "test").transform().position(), {0, 1, 0});
}

TEST(ModelBuilder, CollidersBodiesChildrenAndSharedLooks) {
    test::World world;
    // Three unit cubes stacked at heights 0, 1 and 2, with a lid as an inactive child. A and B
    // share colour and texture, while C differs and is half transparent.
    const Value model = Value::parse(R"({"tag":"Box","layer":"Default",
        "parts":[{"name":"A","size":[1,1,1],"color":"#ff0000","texture":"wood"},
                 {"name":"B","size":[1,1,1],"pos":[0,1,0],"color":"#ff0000","texture":"wood"},
                 {"name":"C","size":[1,1,1],"pos":[0,2,0],"color":[0,0,1,0.5]}],
        "colliders":"bounds",
        "body":{"mass":4,"drag":0.5,"kinematic":true},
        "children":[{"name":"Lid","pos":[0,3,0],"active":false,
                     "parts":[{"name":"Top","shape":"cylinder","size":[1,0.1]}],
                     "colliders":[{"type":"mesh","of":["Top"]}]}]})");
    auto go = ModelBuilder::Build(model, "Stack", "test");
    EXPECT_EQ(go->tag(), "Box");
    auto* box = go->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // "bounds" makes one box around the object's own parts: from -0.5 to 2.5 in height, so centre
    // 1 and size 3. The child lid is left out; its part reaches up to 3.05 and would have made the
    // box taller.
    ExpectNear(box->center(), {0, 1, 0});
    ExpectNear(box->size(), {1, 3, 1});
    auto* body = go->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 4);
    EXPECT_TRUE(body->isKinematic());
    GameObject& lid = ModelBuilder::Child(*go, "Lid", "test");
    EXPECT_FALSE(lid.activeSelf());
    // The mesh collider takes its points from the parts named in "of", here the lid's own "Top".
    auto* hull = lid.GetComponent<MeshCollider>();
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(hull->convex());
    EXPECT_FALSE(hull->vertices().empty());
    // The same look is one material; a see-through colour is drawn blended.
    auto& a = ModelBuilder::RendererOf(*go, "A", "test");
    auto& b = ModelBuilder::RendererOf(*go, "B", "test");
    auto& c = ModelBuilder::RendererOf(*go, "C", "test");
    // Pointers are compared, so an equal but separate material would fail.
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
    EXPECT_EQ(a.sharedMaterial()->mainTexture(), TextureLibrary::Get("wood"));
    EXPECT_NE(a.sharedMaterial(), c.sharedMaterial());
    EXPECT_EQ(c.sharedMaterial()->shader().name(), "Transparent");
}

TEST(ModelBuilder, BadDataNamesTheModelAndTheField) {
    // Each faulty model is paired with a word its error must contain, either the bad value or the
    // field. The message says "colour" although the JSON field is "color".
    const char* bad[][2] = {
        {R"({"parts":[{"shape":"cone"}]})", "cone"},
        {R"({"parts":[{"color":"red"}]})", "colour"},
        {R"({"parts":[{"texture":"velvet"}]})", "velvet"},
        {R"({"parts":[{"size":[1]}]})", "size"},
        {R"({"colliders":[{"type":"mesh"}]})", "mesh"},
        {R"({"colliders":"everything"})", "colliders"},
        {R"({"layer":"Nowhere"})", "Nowhere"},
        {R"({"body":{"mass":"heavy"}})", "mass"},
        {R"({"children":[{"name":"X","parts":7}]})", "parts"},
    };
    test::World world;
    for (const auto& [text, mention] : bad) {
        SCOPED_TRACE(text);
        // Caught by hand because EXPECT_THROW would not show the message. An exception of another
        // type is not caught here and fails the test.
        try {
            ModelBuilder::Build(Value::parse(text), "Broken", "BrokenModel");
            ADD_FAILURE() << "built";
        } catch (const DecodeError& e) {
            // Must come from the third argument of Build, as the object's name is only "Broken".
            // The last entry asks the same of an error inside a child.
            EXPECT_NE(std::string(e.what()).find("BrokenModel"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(mention), std::string::npos) << e.what();
        }
    }
}

TEST(TextureLibrary, PicturesAreMadeOnceAndTileWithoutASeam) {
    for (const std::string& name : TextureLibrary::Names()) {
        SCOPED_TRACE(name);
        auto t = TextureLibrary::Get(name);
        ASSERT_NE(t, nullptr);
        // The same pointer must come back, so parts that use one picture can also share one
        // material.
        EXPECT_EQ(TextureLibrary::Get(name), t);
        if (name == "sky") continue;  // a view, not a tile
        // Across the wrap the picture changes no more than it does inside.
        float inside = 0, across = 0;
        // Sums the steps in red between two middle columns, and between the first and last
        // columns, which become neighbours when the picture repeats sideways.
        for (int y = 0; y < t->height(); ++y) {
            inside += std::abs(t->GetPixel(t->width() / 2, y).r - t->GetPixel(t->width() / 2 - 1, y).r);
            across += std::abs(t->GetPixel(0, y).r - t->GetPixel(t->width() - 1, y).r);
        }
        // The 0.5 leaves room for nearly flat pictures, where inside is close to 0. With inside at
        // 2, across may reach 6.5.
        EXPECT_LE(across, inside * 3 + 0.5f);
    }
    EXPECT_EQ(TextureLibrary::Get("no-such-picture"), nullptr);
}
