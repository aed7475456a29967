// What the OpenGL renderer draws, checked loosely: regions and colours, never exact pixels.
#include <cmath>

#include "content/AnalysisOverlay.h"
#include "gl/GlFixture.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"

using namespace qx::platform;

namespace {

// GoogleTest tears its environments down after the last test of the run, so the window shared by
// the fixtures built on GlTest outlives each suite and is closed once.
struct CloseAtEnd : ::testing::Environment {
    void TearDown() override { qx::test::GlTest::CloseWindow(); }
};
// The variable exists for its initialiser: it registers the environment during static
// initialisation, before the tests are run. GoogleTest takes ownership of the object and deletes
// it, so nothing here may.
const auto* const g_closeWindow = ::testing::AddGlobalTestEnvironment(new CloseAtEnd);

class Render : public qx::test::GlTest {
protected:
    // The material stays shared with the caller: a test can keep its pointer, change a colour or
    // keyword later and expect the box to follow in the next picture.
    GameObject* Box(Vector3 at, std::shared_ptr<Material> material, int layer = 0) {
        GameObject* box = CreatePrimitive(PrimitiveType::Cube);
        box->transform().SetPosition(at);
        box->GetComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
        box->SetLayer(layer);
        return box;
    }
    // The colour of the picture where a world point shows.
    Color At(const Texture2D& picture, const Camera& camera, Vector3 world) {
        // Viewport coordinates run from 0 to 1 across the picture, so 0.5 in a picture 64 pixels
        // wide becomes pixel 32. Average skips pixels off the edge, and a point well outside the
        // picture yields plain zero, which can pass for black.
        const Vector3 v = camera.WorldToViewportPoint(world);
        return Average(picture, static_cast<int>(v.x * static_cast<float>(picture.width())),
                       static_cast<int>(v.y * static_cast<float>(picture.height())));
    }
};

TEST_F(Render, TheBackEndDrawsPixels) { EXPECT_TRUE(RenderBackend::Current().drawsPixels()); }

TEST_F(Render, ALitBoxIsBrighterOnItsLitSide) {
    GameObject* sun = world().Create("Sun");
    // The light travels almost straight along −X. The +X face meets it nearly head on, with a
    // cosine of about 0.98, and the −Z face only at a grazing 0.10, hence the wide gap expected
    // below.
    sun->transform().SetRotation(LookRotation({-1, -0.2f, 0.1f}));
    Light& light = sun->AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = 1.2f;
    Box({0, 0, 0}, Material::Create("Standard"));
    // From +X and −Z the camera sees both faces at once, so they are compared within one picture.
    Camera& camera = MakeCamera({2.5f, 1.0f, -2.5f}, {0, 0, 0});
    auto picture = CaptureCamera(camera);
    // The +X face turns to the light, the −Z face away from it.
    const Color lit = At(*picture, camera, {0.5f, 0, -0.1f});
    // Both sample points lie on the surface of the unit cube, 0.5 from its centre, and a little
    // towards the edge the two faces share.
    const Color dark = At(*picture, camera, {0.1f, 0, -0.5f});
    EXPECT_GT(Brightness(lit), Brightness(dark) + 0.3f);
    EXPECT_GT(Brightness(dark), 0.1f) << "the ambient light still shows the unlit side";
}

TEST_F(Render, TheClearColourAndCullingMaskTakeEffect) {
    Box({0, 0, 3}, Unlit(Color::white()), 8);
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1}, Color::red());
    // Layers are bits of the mask: clearing bit 8 keeps the other layers visible, and 1 << 8
    // further down keeps this one alone.
    camera.cullingMask = ~(1 << 8);
    auto hidden = CaptureCamera(camera, 64, 64);
    EXPECT_TRUE(Near(Average(*hidden, 32, 32), Color::red())) << "layer 8 is not drawn";
    camera.cullingMask = 1 << 8;
    auto shown = CaptureCamera(camera, 64, 64);
    EXPECT_TRUE(Near(Average(*shown, 32, 32), Color::white()));
    EXPECT_TRUE(Near(Average(*shown, 2, 2), Color::red())) << "the corners keep the clear colour";
}

TEST_F(Render, NothingBeyondTheFarPlaneIsDrawn) {
    Box({0, 0, 8}, Unlit(Color::white()));
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1}, Color::blue());
    // The near side of the box is 7.5 away, wholly past a far plane at 5 and well within one at
    // 20.
    camera.farClipPlane = 5;
    EXPECT_TRUE(Near(Average(*CaptureCamera(camera, 64, 64), 32, 32), Color::blue()));
    camera.farClipPlane = 20;
    EXPECT_TRUE(Near(Average(*CaptureCamera(camera, 64, 64), 32, 32), Color::white()));
}

TEST_F(Render, ARenderTargetsColoursReachAQuadThatShowsIt) {
    // A camera off to the side draws a green box into a texture...
    Box({100, 0, 2}, Unlit(Color::green()), 9);
    // Layer 9 splits the scene in two: this camera draws that layer alone and the main camera
    // everything but it, so green can reach the final picture only by way of the texture.
    Camera& screenCamera = MakeCamera({100, 0, 0}, {100, 0, 1}, Color::black(), "Display Camera");
    screenCamera.cullingMask = 1 << 9;
    // The lower depth puts this camera ahead of the main one, so the texture is already filled
    // when the quad is drawn within the same single frame.
    screenCamera.depth = -1;
    screenCamera.targetTexture = RenderTexture::Create(64, 64, 24, RenderTextureFormat::RGB565);
    // ...which a quad shows to the main camera.
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad, "Monitor");
    quad->transform().SetPosition({0, 0, 2});
    quad->transform().SetLocalScale({2, 2, 1});
    // White leaves the colours of the texture as they are; another colour would tint the green.
    auto panel = Unlit(Color::white());
    panel->SetMainTexture(screenCamera.targetTexture);
    quad->GetComponent<MeshRenderer>()->SetSharedMaterial(panel);
    Camera& main = MakeCamera({0, 0, 0}, {0, 0, 1}, Color::red(), "Main");
    main.cullingMask = ~(1 << 9);
    main.targetTexture = RenderTexture::Create(64, 64);

    world().Frame();
    auto picture = Texture2D::Create(64, 64, TextureFormat::RGB24);
    // ReadPixels copies from the active target, which is global state. It is set back to null
    // afterwards, which stands for the screen, so that later reads do not come from this texture.
    RenderTexture::SetActive(main.targetTexture.get());
    ASSERT_TRUE(picture->ReadPixels(0, 0, 64, 64, 0, 0));
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(Average(*picture, 32, 32), Color::green())) << "the box drawn into the texture";
    EXPECT_TRUE(Near(Average(*picture, 2, 2), Color::red()));
}

TEST_F(Render, AScreenShowingTheCameraThatFilmsItShowsItsPlainColour) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1}, Color::blue());
    camera.targetTexture = RenderTexture::Create(64, 64);
    auto panel = Unlit(Color::red());
    // The quad now shows the very texture its camera draws into. OpenGL leaves the result of such
    // a read undefined, so the expected picture is the material's own red.
    panel->SetMainTexture(camera.targetTexture);
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad, "Mirror");
    quad->transform().SetPosition({0, 0, 2});
    quad->GetComponent<MeshRenderer>()->SetSharedMaterial(panel);
    // By the second frame the texture holds a finished picture, so a renderer that did read it
    // would have something other than red to show.
    world().Frame();
    world().Frame();
    auto picture = Texture2D::Create(64, 64, TextureFormat::RGB24);
    RenderTexture::SetActive(camera.targetTexture.get());
    ASSERT_TRUE(picture->ReadPixels(0, 0, 64, 64, 0, 0));
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(Average(*picture, 32, 32), Color::red())) << "a texture is never read while it is drawn into";
}

TEST_F(Render, EmissionMakesASurfaceBrightInTheDark) {
    // With no light in the scene and black ambient, emission is the only thing that can brighten
    // the box. SetUp restores the ambient colour for the next test.
    RenderSettings::Current().ambientSkyColor = Color::black();
    auto material = Material::Create("Standard");
    Box({0, 0, 3}, material);
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_LT(Brightness(Average(*CaptureCamera(camera, 64, 64), 32, 32)), 0.05f);
    material->SetColor("_EmissionColor", Color(1, 0.5f, 0));
    EXPECT_LT(Brightness(Average(*CaptureCamera(camera, 64, 64), 32, 32)), 0.05f) << "the colour alone does not glow";
    // Emission needs both the colour and this keyword, which is why the picture is checked after
    // each step.
    material->EnableKeyword("_EMISSION");
    EXPECT_TRUE(Near(Average(*CaptureCamera(camera, 64, 64), 32, 32), Color(1, 0.5f, 0)));
}

TEST_F(Render, APictureIsUploadedAgainWhenItChanges) {
    auto picture = Texture2D::Create(2, 2, TextureFormat::RGB24);
    picture->Fill(Color::red());
    auto material = Unlit(Color::white());
    material->SetMainTexture(picture);
    Box({0, 0, 3}, material);
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(Near(Average(*CaptureCamera(camera, 64, 64), 32, 32), Color::red()));
    picture->Fill(Color::blue());
    // The first Fill is expected to show without Apply, as the picture had not been drawn yet.
    // Once it has been drawn, the changed pixels are handed over with this call.
    picture->Apply();
    EXPECT_TRUE(Near(Average(*CaptureCamera(camera, 64, 64), 32, 32), Color::blue()));
}

TEST_F(Render, APointLightCastsASoftShadowOnTheFloor) {
    GameObject* floor = CreatePrimitive(PrimitiveType::Plane, "Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    Box({0, 0, 0}, Material::Create("Standard"));
    GameObject* lamp = world().Create("Lamp");
    // The straight line from here to behindBox enters the top of the box at about x = −0.12 and
    // leaves through its −X side at about y = 0.07, so the box blocks it. The spot is about 3.3
    // from the lamp, well inside the range of 8.
    lamp->transform().SetPosition({1.2f, 2.0f, 0});
    Light& light = lamp->AddComponent<Light>();
    light.range = 8;
    light.intensity = 1.5f;
    Camera& camera = MakeCamera({-1.5f, 3.0f, -3.0f}, {-0.8f, -0.5f, 0});
    const Vector3 behindBox{-1.0f, -0.5f, 0};  // on the floor, across the box from the lamp
    const float unshadowed = Brightness(At(*CaptureCamera(camera), camera, behindBox));
    // Nothing but the shadow setting differs between the two pictures, so the drop in brightness
    // at the same spot must come from it.
    light.shadows = LightShadows::Soft;
    const float shadowed = Brightness(At(*CaptureCamera(camera), camera, behindBox));
    EXPECT_LT(shadowed, unshadowed - 0.1f);
}

TEST_F(Render, ParticlesAndLinesShowUp) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    GameObject* sparks = world().Create("Sparks");
    sparks->transform().SetPosition({0, 0, 4});
    auto& ps = sparks->AddComponent<ParticleSystem>();
    // Without speed the particle stays at the emitter, in the middle of the view, and Emit makes
    // it at once without a frame having to pass.
    ps.main.startSpeed = 0.0f;
    ps.main.startSize = 0.8f;
    ps.shape.shapeType = ParticleShapeType::Point;
    ps.look.look = ParticleLook::Disc;
    ps.Emit(1);
    EXPECT_GT(Brightness(Average(*CaptureCamera(camera, 64, 64), 32, 32)), 0.8f);
    // The disc sits where the line will cross the centre, so it has to go before the second
    // picture.
    ps.Clear();

    GameObject* wire = world().Create("Wire");
    auto& line = wire->AddComponent<LineRenderer>();
    line.SetPositions({{-2, 0, 4}, {2, 0, 4}});
    line.SetWidth(0.3f, 0.3f);
    line.SetColors(Color::yellow(), Color::yellow());
    auto picture = CaptureCamera(camera, 64, 64);
    // Radius 1 averages 3 × 3 pixels instead of the usual 5 × 5, to stay within the narrow line.
    EXPECT_TRUE(Near(Average(*picture, 32, 32, 1), Color::yellow()));
    EXPECT_TRUE(Near(Average(*picture, 32, 56), Color::black())) << "only along the line";
}

TEST_F(Render, RenderersSeenByACameraHearOfIt) {
    // Counts the calls instead of keeping a flag: one call after two frames shows that a renderer
    // is told of the change and not of every frame it is seen.
    struct Seen : Component {
        int visible = 0, invisible = 0;
        void OnBecameVisible() override { ++visible; }
        void OnBecameInvisible() override { ++invisible; }
    };
    GameObject* box = Box({0, 0, 3}, Unlit(Color::white()));
    Seen& seen = box->AddComponent<Seen>();
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    world().Frame();
    world().Frame();
    EXPECT_EQ(seen.visible, 1);
    // The box at z = 3 is now behind the camera, and the next frame notices.
    camera.transform().LookAt({0, 0, -1});
    world().Frame();
    EXPECT_EQ(seen.invisible, 1);
}

TEST_F(Render, AnOverlayPassDrawsOverTheScreenAfterTheCameras) {
    struct Corner final : RenderPass {
        void Overlay(Batch2D& batch) override { batch.DrawRect({0, 0, 40, 30}, Color::green()); }
    } overlay;
    // The pass lives on this test's stack and is registered by reference, so it must be removed
    // before the function returns.
    RenderWorld::Current().AddPass(overlay);
    MakeCamera({0, 0, 0}, {0, 0, 1}, Color::blue());
    world().Frame();
    auto screen = Texture2D::Create(Screen::width(), Screen::height(), TextureFormat::RGB24);
    RenderTexture::SetActive(nullptr);
    ASSERT_TRUE(screen->ReadPixels(0, 0, Screen::width(), Screen::height(), 0, 0));
    EXPECT_TRUE(Near(Average(*screen, 10, 10), Color::green()));
    EXPECT_TRUE(Near(Average(*screen, Screen::width() / 2, Screen::height() / 2), Color::blue()));
    RenderWorld::Current().RemovePass(overlay);
}

TEST_F(Render, TheAnalysisOverlayGraphsFrameTimesInTheTopLeftCorner) {
    // Registration comes first, since Instantiate looks the overlay up by its name.
    qx::content::RegisterAnalysisOverlay();
    MakeCamera({0, 0, 0}, {0, 0, 1}, Color::blue());
    GameObject* overlay = world().engine().Instantiate("Analysis", Vec3::zero, IdentityRotation());
    ASSERT_NE(overlay, nullptr);
    // Half a second in steps of 1/40 makes 20 frames of 25 ms each.
    world().Advance(0.5, 1.0 / 40.0);  // slowish frames: yellow bars 50 pixels tall
    auto screen = Texture2D::Create(Screen::width(), Screen::height(), TextureFormat::RGB24);
    RenderTexture::SetActive(nullptr);
    ASSERT_TRUE(screen->ReadPixels(0, 0, Screen::width(), Screen::height(), 0, 0));
    const int top = Screen::height() - 8;
    // On a screen 240 pixels high, top is 232 and the sample lies at (228, 152): 20 pixels above
    // top − 100, so well inside a bar 50 pixels tall.
    const Color bar = Average(*screen, 8 + 2 * 110, top - 100 + 20, 1);
    EXPECT_GT(bar.r, 0.6f);
    EXPECT_GT(bar.g, 0.5f);
    EXPECT_LT(bar.b, 0.4f);
    EXPECT_TRUE(Near(Average(*screen, Screen::width() - 20, 20), Color::blue())) << "elsewhere the scene shows";
    Destroy(overlay);
    // Destroy takes effect at the end of a frame, so this one may still draw the overlay, and only
    // the next is sure to be without it.
    world().Frame();  // gone at the end of this one
    world().Frame();
    ASSERT_TRUE(screen->ReadPixels(0, 0, Screen::width(), Screen::height(), 0, 0));
    EXPECT_TRUE(Near(Average(*screen, 8 + 2 * 110, top - 100 + 20, 1), Color::blue())) << "gone with its object";
}

TEST_F(Render, ABatchClipKeepsQuadsInsideIt) {
    struct Clipped final : RenderPass {
        void AfterCamera(Camera&, Batch2D& batch) override {
            // The white square would fill the whole picture, but the clip ends at x = 32: column
            // 16 turns white and column 48 keeps the black clear colour. The pop restores the clip
            // for whatever is drawn next.
            batch.PushClipRect({0, 0, 32, 64});
            batch.DrawRect({0, 0, 64, 64}, Color::white());
            batch.PopClipRect();
        }
    } pass;
    RenderWorld::Current().AddPass(pass);
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    auto picture = CaptureCamera(camera, 64, 64);
    EXPECT_TRUE(Near(Average(*picture, 16, 32), Color::white()));
    EXPECT_TRUE(Near(Average(*picture, 48, 32), Color::black()));
    RenderWorld::Current().RemovePass(pass);
}

TEST_F(Render, ReadingPastTheEdgesOnlyCopiesWhatExists) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1}, Color::red());
    camera.targetTexture = RenderTexture::Create(16, 16);
    camera.Render();
    auto picture = Texture2D::Create(8, 8, TextureFormat::RGB24);
    picture->Fill(Color::blue());
    RenderTexture::SetActive(camera.targetTexture.get());
    // The source is 16 pixels wide, so from 12 only columns and rows 12 to 15 exist. They land at
    // 0 to 3 of the picture: (1, 1) turns red and (6, 6) stays blue. A partial copy still returns
    // true; false means that nothing overlapped.
    EXPECT_TRUE(picture->ReadPixels(12, 12, 8, 8, 0, 0));
    EXPECT_FALSE(picture->ReadPixels(40, 40, 8, 8, 0, 0));
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(picture->GetPixel(1, 1), Color::red()));
    EXPECT_TRUE(Near(picture->GetPixel(6, 6), Color::blue())) << "outside the source: left as it was";
}

}  // namespace
