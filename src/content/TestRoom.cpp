/*
 * Builds a fixed, furnished room, mostly from primitives and generated pictures, and registers it
 * as a scene. Small helpers make the materials and place the pieces, and BuildTestRoom calls them
 * on its way from the ambient light to the cameras. Two cameras render into textures that screens
 * in the room show: one films a spinning stage far away, the other the room itself. The stage sits
 * on a layer of its own, which the room's cameras mask out. Spin and HueCycle change their object
 * or material a little on each frame.
 */
#include "content/TestRoom.h"

#include <cmath>
#include <memory>

#include "content/ParticleEffects.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace qx::content {

using namespace qx::platform;

namespace {

// Turns its object at a steady rate (degrees per second about each axis).
struct Spin : Component {
    Vector3 rate;
    explicit Spin(Vector3 r) : rate(r) {}
    // Scaling by the frame time keeps the speed independent of the frame rate: 30 degrees per
    // second over a 0.02 s frame turns 0.6 degrees.
    void Update() override { transform().Rotate(rate * Time::deltaTime()); }
};

// Cycles a material's glow through the hues.
struct HueCycle : Component {
    // Shared with the renderers that show it, so one change recolours them all. It needs _EMISSION
    // enabled, as Glow does, for the change to be seen.
    std::shared_ptr<Material> material;
    float period = 6.0f;  // seconds per turn of the colour wheel
    explicit HueCycle(std::shared_ptr<Material> m) : material(std::move(m)) {}
    void Update() override {
        // Keeps the fraction of the current turn: at 9 s with a period of 6, 1.5 becomes 0.5, half
        // way round the wheel. The period must not be zero.
        const float h = std::fmod(Time::time() / period, 1.0f);
        material->SetColor("_EmissionColor", Color::HSVToRGB(h, 0.9f, 1.0f));
    }
};

std::shared_ptr<Material> Lit(Color c, float gloss = 0.0f) {
    auto m = Material::Create("Standard");
    m->SetColor(c);
    if (gloss > 0) m->SetFloat("_Glossiness", gloss);
    return m;
}

std::shared_ptr<Material> Glow(Color c) {
    auto m = Material::Create("Standard");
    m->SetColor(c);
    m->SetColor("_EmissionColor", c);
    // The Standard shader ignores the emission colour unless this keyword is on.
    m->EnableKeyword("_EMISSION");
    return m;
}

// Position, scale and angles are relative to the parent, so a piece under a scaled parent is
// measured in that parent's units. The material is shared, not copied, which lets HueCycle
// recolour a piece already placed.
GameObject* Piece(PrimitiveType type, const char* name, Transform* parent, Vector3 position, Vector3 scale,
                  const std::shared_ptr<Material>& material, Vector3 euler = {0, 0, 0}) {
    GameObject* go = CreatePrimitive(type, name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    go->transform().SetLocalEulerAngles(euler);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

std::shared_ptr<Texture2D> Checker(Color a, Color b, int cells) {
    auto t = Texture2D::Create(cells, cells, TextureFormat::RGB24);
    // One pixel per cell, with the first colour where x + y is odd. An even cell count keeps the
    // pattern unbroken where the picture repeats.
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) t->SetPixel(x, y, (x + y) % 2 ? a : b);
    t->Apply();
    return t;
}

// A pretend desktop: a blue gradient, a task bar and a few icons.
std::shared_ptr<Texture2D> DesktopPicture() {
    auto t = Texture2D::Create(64, 40, TextureFormat::RGB24);
    for (int y = 0; y < t->height(); ++y) {
        for (int x = 0; x < t->width(); ++x) {
            const float k = static_cast<float>(y) / static_cast<float>(t->height());
            t->SetPixel(x, y, Color(0.05f + 0.1f * k, 0.25f + 0.35f * k, 0.55f + 0.35f * k));
        }
    }
    for (int x = 0; x < t->width(); ++x)
        for (int y = 0; y < 4; ++y) t->SetPixel(x, y, Color(0.1f, 0.1f, 0.12f));
    const Color icons[] = {Color(0.95f, 0.8f, 0.2f), Color(0.3f, 0.85f, 0.4f), Color(0.9f, 0.35f, 0.3f)};
    // Each icon is 6 by 6 pixels and sits 9 rows below the last: rows 28 to 33, 19 to 24 and 10 to
    // 15, all clear of the task bar.
    for (int i = 0; i < 3; ++i)
        for (int y = 28 - i * 9; y < 34 - i * 9; ++y)
            for (int x = 4; x < 10; ++x) t->SetPixel(x, y, icons[i]);
    t->Apply();
    return t;
}

// Off in the distance, a small spinning scene that a display camera films for the wall screen.
std::shared_ptr<RenderTexture> FilmedStage(int layer) {
    GameObject* stage = GameObject::Create("Stage");
    // At 500 units the stage lies past the far planes of the room's cameras, 50 and 20, besides
    // being masked out by its layer.
    stage->transform().SetPosition({500, 0, 0});
    GameObject* toy = Piece(PrimitiveType::Cube, "Toy", &stage->transform(), {0, 0, 3}, {1, 1, 1}, Glow(Color(0.9f, 0.4f, 0.1f)));
    toy->AddComponent<Spin>(Vector3(30, 45, 0));
    toy->SetLayer(layer);
    // A child of the cube, so the cube's spin carries it round in orbit.
    GameObject* orbit = Piece(PrimitiveType::Sphere, "Moon", &toy->transform(), {1.2f, 0, 0}, {0.4f, 0.4f, 0.4f}, Glow(Color(0.2f, 0.6f, 1.0f)));
    // The moon needs the layer too: the camera below draws this layer alone, and a piece off it
    // would be missing from the picture.
    orbit->SetLayer(layer);
    GameObject* eye = GameObject::Create("Display Camera");
    eye->transform().SetPosition({500, 0, 0});
    auto& camera = eye->AddComponent<Camera>();
    camera.cullingMask = 1u << layer;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0.02f, 0.02f, 0.06f, 1);
    // Lower depths render first, so this picture is finished before the security camera at -1
    // films the room.
    camera.depth = -2;
    camera.targetTexture = RenderTexture::Create(128, 96, 24, RenderTextureFormat::RGB565);
    return camera.targetTexture;
}

void BuildTestRoom(Scene&) {
    RenderSettings& light = RenderSettings::Current();
    light.ambientMode = AmbientMode::Trilight;
    light.ambientSkyColor = Color(0.34f, 0.35f, 0.40f);
    light.ambientEquatorColor = Color(0.24f, 0.23f, 0.22f);
    light.ambientGroundColor = Color(0.36f, 0.33f, 0.30f);  // light thrown back up by the floor

    const int stageLayer = 30;
    auto wallScreen = FilmedStage(stageLayer);

    GameObject* room = GameObject::Create("Room");
    Transform* r = &room->transform();
    auto floorMaterial = Lit(Color::white());
    floorMaterial->SetMainTexture(Checker(Color(0.55f, 0.45f, 0.35f), Color(0.47f, 0.38f, 0.29f), 2));
    // Six repeats of a two-cell picture give 12 squares across. The plane primitive is 10 units
    // wide, so its scale of 0.6 makes 6 m and each square half a metre.
    floorMaterial->SetTextureScale("_MainTex", {6, 6});
    Piece(PrimitiveType::Plane, "Floor", r, {0, 0, 0}, {0.6f, 1, 0.6f}, floorMaterial);
    auto wall = Lit(Color(0.80f, 0.77f, 0.70f));
    // Walls 0.1 thick and centred at 3.05 have their inner faces at 3, the edge of the floor; the
    // ceiling's underside lies at 3 in the same way.
    Piece(PrimitiveType::Cube, "Back Wall", r, {0, 1.5f, 3.05f}, {6, 3, 0.1f}, wall);
    Piece(PrimitiveType::Cube, "Left Wall", r, {-3.05f, 1.5f, 0}, {0.1f, 3, 6}, wall);
    Piece(PrimitiveType::Cube, "Right Wall", r, {3.05f, 1.5f, 0}, {0.1f, 3, 6}, wall);
    Piece(PrimitiveType::Cube, "Front Wall", r, {0, 1.5f, -3.05f}, {6, 3, 0.1f}, wall);
    Piece(PrimitiveType::Cube, "Ceiling", r, {0, 3.05f, 0}, {6, 0.1f, 6}, Lit(Color(0.9f, 0.9f, 0.88f)));

    // The desk with a computer and its screen.
    auto wood = Lit(Color(0.45f, 0.30f, 0.18f), 0.2f);
    GameObject* desk = GameObject::Create("Desk", r);
    desk->transform().SetLocalPosition({0, 0, 2.3f});
    Transform* d = &desk->transform();
    Piece(PrimitiveType::Cube, "Top", d, {0, 0.74f, 0}, {1.6f, 0.05f, 0.8f}, wood);
    for (float x : {-0.75f, 0.75f})
        for (float z : {-0.35f, 0.35f}) Piece(PrimitiveType::Cube, "Leg", d, {x, 0.36f, z}, {0.05f, 0.72f, 0.05f}, wood);
    auto dark = Lit(Color(0.08f, 0.08f, 0.09f), 0.5f);
    Piece(PrimitiveType::Cube, "Monitor Stand", d, {0, 0.85f, 0.15f}, {0.08f, 0.2f, 0.08f}, dark);
    Piece(PrimitiveType::Cube, "Monitor Back", d, {0, 1.1f, 0.17f}, {0.72f, 0.44f, 0.04f}, dark);
    auto desktop = Material::Create("Unlit");
    desktop->SetMainTexture(DesktopPicture());
    // The monitor's front face is at 0.17 - 0.02 = 0.15, so the quad at 0.145 hangs 5 mm before it
    // and the two surfaces do not flicker through each other.
    Piece(PrimitiveType::Quad, "Monitor Screen", d, {0, 1.1f, 0.145f}, {0.66f, 0.38f, 1}, desktop);
    GameObject* tower = Piece(PrimitiveType::Cube, "Case", d, {0.6f, 0.98f, 0.05f}, {0.2f, 0.42f, 0.45f}, Lit(Color(0.15f, 0.15f, 0.17f), 0.4f));
    auto led = Glow(Color::red());
    // Measured in the case's scale: 0.02 of its 0.2 width is 4 mm, and -0.51 puts the strip just
    // outside the side face at -0.5.
    Piece(PrimitiveType::Cube, "LED Strip", &tower->transform(), {-0.51f, 0, 0}, {0.02f, 0.9f, 0.08f}, led);
    tower->AddComponent<HueCycle>(led);

    // A cable from the case to the screen.
    GameObject* cable = GameObject::Create("Cable", d);
    auto& wire = cable->AddComponent<LineRenderer>();
    // Points are read relative to the cable, which sits at the desk's origin, so they share the
    // coordinates of the desk's pieces.
    wire.useWorldSpace = false;
    wire.SetPositions({{0.5f, 0.78f, 0.2f}, {0.3f, 0.77f, 0.3f}, {0.05f, 0.8f, 0.22f}, {0, 0.95f, 0.2f}});
    wire.SetWidth(0.012f, 0.012f);
    wire.SetColors(Color(0.1f, 0.1f, 0.1f), Color(0.1f, 0.1f, 0.1f));

    // A mug of something hot.
    Piece(PrimitiveType::Cylinder, "Mug", d, {-0.5f, 0.82f, -0.1f}, {0.08f, 0.05f, 0.08f}, Lit(Color(0.85f, 0.2f, 0.2f), 0.6f));
    GameObject* steam = GameObject::Create("Vapour", d);
    // Just over the mug's rim: a cylinder is 2 units tall, so a scale of 0.05 gives 0.1 and the
    // rim is at 0.82 + 0.05 = 0.87.
    steam->transform().SetLocalPosition({-0.5f, 0.88f, -0.1f});
    ParticleEffects::Vapour(steam->AddComponent<ParticleSystem>());

    // The wall screen shows the filmed stage.
    auto tv = Material::Create("Unlit");
    tv->SetMainTexture(wallScreen);
    Piece(PrimitiveType::Cube, "TV Frame", r, {-2.97f, 1.6f, 0.5f}, {0.04f, 0.75f, 1.25f}, dark);
    // A quad shows its face towards -z; turning it by -90 about y points it at +x, into the room,
    // 1 cm before the frame's front at -2.95.
    Piece(PrimitiveType::Quad, "TV Screen", r, {-2.94f, 1.6f, 0.5f}, {1.15f, 0.66f, 1}, tv, {0, -90, 0});

    // A cabinet, a chair, a shelf, a plant and a bin.
    Piece(PrimitiveType::Cube, "Cabinet", r, {2.5f, 0.5f, 2.3f}, {0.9f, 1.0f, 0.6f}, Lit(Color(0.35f, 0.42f, 0.5f), 0.3f));
    GameObject* chair = GameObject::Create("Chair", r);
    chair->transform().SetLocalPosition({0.1f, 0, 1.45f});
    chair->transform().SetLocalEulerAngles({0, 15, 0});
    auto seat = Lit(Color(0.2f, 0.22f, 0.3f));
    Piece(PrimitiveType::Cube, "Seat", &chair->transform(), {0, 0.45f, 0}, {0.45f, 0.06f, 0.45f}, seat);
    Piece(PrimitiveType::Cube, "Back", &chair->transform(), {0, 0.75f, -0.21f}, {0.45f, 0.55f, 0.05f}, seat);
    Piece(PrimitiveType::Cylinder, "Post", &chair->transform(), {0, 0.22f, 0}, {0.05f, 0.22f, 0.05f}, dark);
    Piece(PrimitiveType::Cube, "Shelf", r, {2.7f, 1.6f, -0.5f}, {0.3f, 0.04f, 1.2f}, wood);
    for (int i = 0; i < 4; ++i) {
        const Color c = Color::HSVToRGB(0.1f + 0.2f * static_cast<float>(i), 0.6f, 0.7f);
        // Books stand 0.12 apart and are 0.08 thick; their undersides, at 1.75 - 0.13 = 1.62, rest
        // on the shelf's top.
        Piece(PrimitiveType::Cube, "Book", r, {2.7f, 1.75f, -0.9f + 0.12f * static_cast<float>(i)}, {0.22f, 0.26f, 0.08f}, Lit(c));
    }
    Piece(PrimitiveType::Cylinder, "Pot", r, {-2.5f, 0.2f, 2.5f}, {0.35f, 0.2f, 0.35f}, Lit(Color(0.6f, 0.35f, 0.25f)));
    Piece(PrimitiveType::Sphere, "Leaves", r, {-2.5f, 0.75f, 2.5f}, {0.7f, 0.8f, 0.7f}, Lit(Color(0.2f, 0.5f, 0.2f)));
    Piece(PrimitiveType::Capsule, "Bin", r, {1.2f, 0.25f, 2.6f}, {0.3f, 0.25f, 0.3f}, Lit(Color(0.5f, 0.5f, 0.52f), 0.7f));

    // A router sending out its signal.
    Piece(PrimitiveType::Cube, "Router", r, {2.2f, 1.025f, 2.2f}, {0.25f, 0.05f, 0.16f}, dark);
    GameObject* signal = GameObject::Create("Signal", r);
    signal->transform().SetLocalPosition({2.2f, 1.07f, 2.2f});
    ParticleEffects::SignalSphere(signal->AddComponent<ParticleSystem>());

    // The ceiling lamp lights the room and casts the soft shadows; a cool fill from the window side.
    Piece(PrimitiveType::Sphere, "Lamp", r, {0, 2.9f, 0.6f}, {0.3f, 0.15f, 0.3f}, Glow(Color(1.0f, 0.95f, 0.8f)))
        ->GetComponent<MeshRenderer>()
        ->shadowCastingMode = ShadowCastingMode::Off;
    GameObject* lamp = GameObject::Create("Ceiling Light", r);
    // Below the lamp sphere, whose lowest point is 2.825. The sphere casts no shadow, so it does
    // not darken the ceiling above the light.
    lamp->transform().SetLocalPosition({0, 2.7f, 0.6f});
    auto& bulb = lamp->AddComponent<Light>();
    bulb.type = LightType::Point;
    bulb.color = Color(1.0f, 0.92f, 0.8f);
    bulb.intensity = 1.3f;
    bulb.range = 9;
    bulb.shadows = LightShadows::Soft;
    bulb.shadowStrength = 0.8f;
    GameObject* fill = GameObject::Create("Fill Light", r);
    // A directional light has a direction only, so no position is needed.
    fill->transform().SetLocalRotation(LookRotation({0.5f, -0.6f, 0.6f}));
    auto& sky = fill->AddComponent<Light>();
    sky.type = LightType::Directional;
    sky.color = Color(0.7f, 0.8f, 1.0f);
    sky.intensity = 0.25f;

    // The player's eyes, and a little security camera whose picture sits on the cabinet.
    GameObject* eyes = GameObject::Create("Main Camera");
    eyes->SetTag("MainCamera");
    // Position comes first, because LookAt works out the rotation from where the object stands.
    // The same goes for the security camera.
    eyes->transform().SetPosition({-0.6f, 1.6f, -1.6f});
    eyes->transform().LookAt({0.2f, 0.9f, 2.3f});
    auto& main = eyes->AddComponent<Camera>();
    main.fieldOfView = 65;
    main.nearClipPlane = 0.05f;
    main.farClipPlane = 50;
    main.cullingMask = ~(1u << stageLayer);

    GameObject* watcher = GameObject::Create("Security Camera", r);
    watcher->transform().SetPosition({2.8f, 2.8f, -2.8f});
    watcher->transform().LookAt({0, 0.5f, 1.0f});
    auto& cctv = watcher->AddComponent<Camera>();
    cctv.cullingMask = main.cullingMask;
    cctv.depth = -1;
    cctv.farClipPlane = 20;
    cctv.clearFlags = CameraClearFlags::SolidColor;
    cctv.backgroundColor = Color::black();
    cctv.targetTexture = RenderTexture::Create(96, 72, 16);
    auto feed = Material::Create("Unlit");
    feed->SetMainTexture(cctv.targetTexture);
    Piece(PrimitiveType::Cube, "Small Screen Frame", r, {2.6f, 1.17f, 2.4f}, {0.42f, 0.32f, 0.04f}, dark);
    // The screen sits 2 mm before the frame's front face at 2.38.
    Piece(PrimitiveType::Quad, "Small Screen", r, {2.6f, 1.17f, 2.378f}, {0.38f, 0.28f, 1}, feed);
}

}  // namespace

void RegisterTestRoom() { SceneRegistry::Register(kTestRoomSceneIndex, "Test Room", BuildTestRoom); }

}  // namespace qx::content
