/*
 * Checks how renderers turn a shared material into one of their own, and how a material keeps its
 * state. In the fixture two renderers share one material; asking one of them for material() swaps
 * in a private copy, so edits must not reach the shared object or the other renderer. Assigning a
 * shared material starts that cycle again. The remaining tests use materials without a renderer
 * and cover keywords, properties, copying, render queue, shader fallback and versions.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "support/World.h"

using namespace qx::platform;

namespace {

struct MaterialInstancing : ::testing::Test {
    // Declared before a and b, which are initialised from it, and so destroyed after them.
    qx::test::World world;
    std::shared_ptr<Material> shared = std::make_shared<Material>("Standard");
    MeshRenderer& a = world.Add<MeshRenderer>("A");
    MeshRenderer& b = world.Add<MeshRenderer>("B");
    void SetUp() override {
        shared->name = "Panel";
        a.SetSharedMaterial(shared);
        b.SetSharedMaterial(shared);
    }
};

TEST_F(MaterialInstancing, MaterialCopiesOnFirstUseOnlyAndLeavesTheSharedOneAlone) {
    auto own = a.material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Panel (Instance)");
    EXPECT_EQ(a.material(), own) << "the second call returns the same copy";
    own->SetColor(Color::red());
    EXPECT_EQ(shared->color(), Color::white());
    // The swap is per renderer: b still draws the original.
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(a.sharedMaterial(), own) << "the copy is now what the renderer draws";
}

TEST_F(MaterialInstancing, AssigningASharedMaterialAgainMakesTheNextUseCopyAgain) {
    // Holding this pointer keeps the first copy alive, so the second cannot reuse its address and
    // make the comparison below meaningless.
    auto first = a.material();
    a.SetSharedMaterial(shared);
    auto second = a.material();
    EXPECT_NE(second, first);
    EXPECT_NE(second, shared);
}

TEST_F(MaterialInstancing, AMaterialGivenThroughSetMaterialIsTheRenderersOwn) {
    auto given = std::make_shared<Material>("Unlit");
    a.SetMaterial(given);
    // The very object given comes back, so the caller's pointer still edits what is drawn.
    EXPECT_EQ(a.material(), given);
}

TEST_F(MaterialInstancing, MaterialsCopiesEverySlotOnce) {
    auto second = std::make_shared<Material>("Standard");
    a.SetSharedMaterials({shared, second});
    const auto& own = a.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    EXPECT_NE(own[1], second);
    // Held by value, so the checks below do not rest on the list reference from the first call.
    auto firstCopy = own[0];
    EXPECT_EQ(a.materials()[0], firstCopy);
    // material() means slot 0 and must find the copy that materials() already made, not make
    // another.
    EXPECT_EQ(a.material(), firstCopy);
}

TEST_F(MaterialInstancing, ARendererWithoutMaterialGetsADefaultCopy) {
    MeshRenderer& bare = world.Add<MeshRenderer>("Bare");
    auto m = bare.material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader().name(), "Standard");
}

TEST(Material, KeywordsAreASetAndToggleIdempotently) {
    Material m;
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.EnableKeyword("_EMISSION");
    // Keywords are a set, not a counter: enabling twice leaves one entry, and a single disable
    // removes it.
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.shaderKeywords(), std::vector<std::string>{"_EMISSION"});
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.DisableKeyword("_EMISSION");
    EXPECT_TRUE(m.shaderKeywords().empty());
}

TEST(Material, PropertiesKeepTheirKindsApartAndHaveDefaults) {
    Material m;
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::black());
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));
    // One name may hold a float and a colour at once; setting either must not overwrite or convert
    // the other.
    m.SetFloat("_LineColor", 3.0f);
    m.SetColor("_LineColor", Color::green());
    EXPECT_EQ(m.GetFloat("_LineColor"), 3.0f);
    EXPECT_EQ(m.GetColor("_LineColor"), Color::green());
    m.SetTextureScale("_MainTex", {2, 3});
    m.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(2, 3));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.5f, 0.25f));
    EXPECT_TRUE(m.HasProperty("_LineColor"));
    EXPECT_FALSE(m.HasProperty("_Missing"));
}

TEST(Material, ACopyIsIndependentButSharesTextures) {
    Material m("Unlit");
    auto picture = Texture2D::Create(4, 4);
    m.SetMainTexture(picture);
    m.EnableKeyword("_EMISSION");
    m.SetRenderQueue(3100);
    // Copying duplicates values, keywords and the queue, but the texture pointer is shared, so
    // both materials refer to the same picture.
    Material copy(m);
    copy.SetColor(Color::blue());
    copy.DisableKeyword("_EMISSION");
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(copy.mainTexture(), picture);
    EXPECT_EQ(copy.shader().name(), "Unlit");
    EXPECT_EQ(copy.renderQueue(), 3100);
}

TEST(Material, RenderQueueFollowsTheShaderUnlessSet) {
    Material opaque("Standard"), blended("Transparent");
    EXPECT_EQ(opaque.renderQueue(), Shader::kGeometryQueue);
    EXPECT_EQ(blended.renderQueue(), Shader::kTransparentQueue);
    // No queue was set by hand, so it is taken from the current shader and changes along with it.
    opaque.SetShader(*Shader::Find("Additive"));
    EXPECT_EQ(opaque.renderQueue(), Shader::kTransparentQueue);
}

TEST(Material, AnUnknownShaderFallsBackToTheDefaultAndSaysSo) {
    // Must exist before the material, because the message is logged while the constructor runs.
    LogRecorder log;
    Material m("No Such Shader");
    // Compares addresses: the fallback is the default shader object itself, not an equal one.
    EXPECT_EQ(&m.shader(), &Shader::Default());
    EXPECT_TRUE(log.Contains("No Such Shader"));
}

TEST(Material, ChangesCountInTheVersion) {
    Material m;
    auto v = m.version();
    m.SetColor("_EmissionColor", Color::red());
    EXPECT_GT(m.version(), v);
    // Read again so that the keyword change is measured alone. Only growth is required, not a step
    // of one.
    v = m.version();
    m.EnableKeyword("_EMISSION");
    EXPECT_GT(m.version(), v);
}

}  // namespace
