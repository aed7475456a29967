/*
 * Checks the render world from outside: what cameras see and in which order they are drawn, what
 * the frustum test accepts, and how lights, renderers and settings come and go. The Visibility
 * fixture makes a SeeingBackend current, so world.Frame() reaches its RenderFrame, which marks
 * what the cameras see; the resulting notices arrive in VisibilityLog on the box and end up in the
 * fixture's log. The other tests build their own world and query it directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/CameraCapture.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/World.h"

using namespace qx::platform;

namespace {

// Sees what each camera's frustum holds, as a drawing back end would, without drawing.
class SeeingBackend final : public RenderBackend {
public:
    bool drawsPixels() const override { return false; }
    void RenderFrame(RenderWorld& world) override {
        // One begin and end pair encloses all the cameras, so a renderer that any one of them sees
        // counts as seen for the frame.
        world.BeginVisibility();
        for (Camera* c : world.SortedCameras()) {
            order.push_back(c->gameObject().name());
            const Matrix4 vp = c->viewProjectionMatrix();
            for (Renderer* r : world.renderers()) {
                // The layer number picks a bit of the mask: layer 8 tests 1 << 8 = 256. A renderer
                // needs both its bit and an overlap with the frustum to be marked.
                if ((c->cullingMask & (1 << r->gameObject().layer())) && RenderWorld::InFrustum(vp, r->bounds())) world.MarkVisible(*r);
            }
        }
        world.EndVisibility();
    }
    void RenderCamera(RenderWorld&, Camera&) override {}
    bool ReadPixels(const RenderTexture*, int, int, int, int, Texture2D&, int, int) override { return false; }
    void ReleaseTarget(RenderTexture&) override {}
    std::vector<std::string> order;
};

struct VisibilityLog : Component {
    std::vector<std::string>* log;
    explicit VisibilityLog(std::vector<std::string>* l) : log(l) {}
    void OnBecameVisible() override { log->push_back("visible"); }
    void OnBecameInvisible() override { log->push_back("invisible"); }
};

struct Visibility : ::testing::Test {
    qx::test::World world;
    SeeingBackend backend;
    std::vector<std::string> log;
    Camera* camera = nullptr;
    GameObject* box = nullptr;
    void SetUp() override {
        RenderBackend::SetCurrent(&backend);
        camera = &world.Add<Camera>("Eye");
        box = CreatePrimitive(PrimitiveType::Cube, "Box");
        box->transform().SetPosition({0, 0, 5});
        box->AddComponent<VisibilityLog>(&log);
    }
    // Runs before the members are destroyed. world is declared first and so destroyed last, after
    // backend; without this reset the current back end would still point at a dead object by then.
    void TearDown() override { RenderBackend::SetCurrent(nullptr); }
};

TEST_F(Visibility, NoticesComeOnceWhenARendererEntersAndLeavesTheView) {
    world.Frame();
    world.Frame();
    EXPECT_EQ(log, std::vector<std::string>{"visible"});
    box->transform().SetPosition({0, 0, -5});
    world.Frame();
    world.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"visible", "invisible"}));
}

TEST_F(Visibility, TheCullingMaskAndFarPlaneHideThings) {
    box->SetLayer(8);
    camera->cullingMask = ~(1 << 8);
    world.Frame();
    EXPECT_TRUE(log.empty());
    camera->cullingMask = -1;
    // The mask of -1 accepts every layer again, so now only the far plane at 3 hides the box
    // centred 5 units away.
    camera->farClipPlane = 3;
    world.Frame();
    EXPECT_TRUE(log.empty());
    camera->farClipPlane = 10;
    world.Frame();
    EXPECT_EQ(log, std::vector<std::string>{"visible"});
}

TEST_F(Visibility, CamerasAreDrawnByDepthThenInTheOrderTheyCameOn) {
    Camera& late = world.Add<Camera>("Late");
    late.depth = 5;
    Camera& early = world.Add<Camera>("Early");
    early.depth = -1;
    // Keeps the default depth, as Eye does, so the two tie and Eye comes first because SetUp added
    // it earlier.
    Camera& tie = world.Add<Camera>("Tie");
    (void)tie;
    world.Frame();
    EXPECT_EQ(backend.order, (std::vector<std::string>{"Early", "Eye", "Tie", "Late"}));
}

TEST(Frustum, BoxesInsidePartlyInsideAndOutside) {
    qx::test::World world;
    Camera& camera = world.Add<Camera>("Eye");
    camera.targetTexture = RenderTexture::Create(100, 100);
    camera.farClipPlane = 50;
    const Matrix4 vp = camera.viewProjectionMatrix();
    struct Case {
        Vector3 centre;
        float size;
        bool inside;
    } cases[] = {{{0, 0, 10}, 1, true},    {{0, 0, -10}, 1, false}, {{30, 0, 10}, 1, false}, {{6, 0, 10}, 2, true},
                 {{0, 0, 60}, 1, false},  {{0, 0, 0.1f}, 0.1f, false}, {{0, 0, 49}, 4, true}};
    // Overlap is enough to count as inside: the box centred at z = 49 with size 4 reaches past the
    // far plane at 50 and is still accepted, while the one at z = 60 lies wholly beyond it.
    for (const Case& c : cases) {
        EXPECT_EQ(RenderWorld::InFrustum(vp, Bounds(c.centre, Vector3(c.size))), c.inside)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z;
    }
}

TEST(RenderWorldState, LightsAndRenderersComeAndGoWithTheirObjects) {
    qx::test::World world;
    Light& light = world.Add<Light>("Lamp");
    GameObject* box = CreatePrimitive(PrimitiveType::Cube);
    RenderWorld& rw = RenderWorld::Current();
    EXPECT_EQ(rw.lights().size(), 1u);
    EXPECT_EQ(rw.renderers().size(), 1u);
    light.SetEnabled(false);
    box->SetActive(false);
    EXPECT_TRUE(rw.lights().empty());
    EXPECT_TRUE(rw.renderers().empty());
    // Made active again first, so that the empty list below is due to Destroy, which needs the
    // frame to take effect.
    box->SetActive(true);
    Destroy(box);
    world.Frame();
    EXPECT_TRUE(rw.renderers().empty());
}

TEST(RenderWorldState, RenderSettingsBelongToEachEngine) {
    {
        qx::test::World world;
        RenderSettings::Current().ambientSkyColor = Color::red();
        EXPECT_EQ(RenderSettings::Current().ambientLight(), Color::red());
    }
    qx::test::World fresh;
    EXPECT_NE(RenderSettings::Current().ambientLight(), Color::red());
}

TEST(CameraCaptureHeadless, GivesAPlainPictureInTheClearColour) {
    qx::test::World world;
    Camera& camera = world.Add<Camera>("Main");
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0.2f, 0.4f, 0.6f, 0.0f);
    // At 16 by 16 the target differs from the 128 by 128 expected below, which shows the picture's
    // size is not taken from it.
    auto own = RenderTexture::Create(16, 16);
    camera.targetTexture = own;
    auto picture = CaptureCamera(camera);
    ASSERT_EQ(picture->width(), 128);
    ASSERT_EQ(picture->height(), 128);
    EXPECT_EQ(picture->format(), TextureFormat::RGB24);
    // 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153; alpha reads 255 despite the 0 asked for, as
    // RGB24 stores none.
    EXPECT_EQ(picture->GetPixel32(64, 64), Color32(51, 102, 153, 255));
    EXPECT_EQ(camera.targetTexture, own) << "the camera keeps its own target";
}

}  // namespace
