/*
 * Builds a playable level in code: the yard and its props, loose crates, the player with a camera,
 * and the on-screen display. The build functions hand back plain pointers into the scene, and
 * BuildVrScene copies them into one vr::VirtualWorld and connects taps and buttons to its methods.
 * The enemy and its bursts are templates fetched by key through Resources, so RegisterVrScene has
 * to run before the scene is built. Props are placed relative to a root at kOrigin, while the
 * spawn points and the player's start add kOrigin themselves.
 */
#include "content/vr/VrScene.h"

#include "content/DesktopControls.h"
#include "content/ParticleEffects.h"
#include "content/PlayerControls.h"
#include "content/sound/SoundLibrary.h"
#include "content/ui/UiBuilder.h"
#include "content/vr/VrSounds.h"
#include "frame/Localization.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vr/Enemy.h"
#include "vr/Furnace.h"
#include "vr/NavMesh.h"
#include "vr/NavMeshAgent.h"
#include "vr/Player.h"
#include "vr/Receiver.h"
#include "vr/VirtualWorld.h"
#include "world/ControlRig.h"

namespace qx::content {

using namespace qx::platform;
using frame::Localization;

namespace {

constexpr const char* kDeadTemplate = "VR/EnemyDead";
constexpr const char* kExplosionTemplate = "VR/EnemyExplosion";
// The level lies far from the room it is loaded on top of, which stays in the world meanwhile.
constexpr Vector3 kOrigin{500, 0, 0};

const Color kFace(0.02f, 0.03f, 0.06f, 1);
const Color kGrid(0.1f, 0.85f, 1, 1);
const Color kWallLine(0.35f, 0.55f, 1, 1);
const Color kCrateLine(1, 0.6f, 0.15f, 1);
const Color kBarrierLine(1, 0.2f, 0.6f, 1);
const Color kGold(1, 0.82f, 0.2f, 1);

// One material for every tile, made once per level.
std::shared_ptr<Material> GridMaterial() {
    // Only a weak reference is kept, so the tiles own the material: it goes with the last of them,
    // and the next level makes a new one.
    static std::weak_ptr<Material> shared;
    if (auto m = shared.lock()) return m;
    auto m = Material::Create("Wireframe");
    m->SetColor(kFace);
    m->SetColor("_LineColor", Color(kGrid.r, kGrid.g, kGrid.b, 0.5f));
    shared = m;
    return m;
}

// Each call makes a new material, so recolouring one object leaves the others alone. MakeEnemy
// gives the same one to its renderer and to vr::Enemy.
std::shared_ptr<Material> Edges(Color line) {
    auto m = Material::Create("Wireframe");
    m->SetColor(kFace);
    m->SetColor("_LineColor", line);
    return m;
}

// A box drawn in edges, solid to the player and to the enemies' mesh.
GameObject& Block(GameObject& parent, const std::string& name, Vector3 size, Vector3 position, Color line) {
    GameObject* go = parent.AddChild(MakePrimitive(PrimitiveType::Cube, name));
    go->transform().SetLocalPosition(position);
    // The size goes into the scale and the collider keeps its default size, so drawing and
    // collision follow the same numbers. A child added to a block would be scaled as well.
    go->transform().SetLocalScale(size);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(Edges(line));
    go->AddComponent<BoxCollider>();
    return *go;
}

AudioSource& Sound(GameObject& go, std::shared_ptr<AudioClip> clip, bool playOnAwake, float spatial = 1) {
    auto& source = go.AddComponent<AudioSource>();
    source.SetClip(std::move(clip));
    source.SetPlayOnAwake(playOnAwake);
    source.SetSpatialBlend(spatial);
    return source;
}

// The caller owns the result: BuildLevel attaches it to the level, and RegisterVrScene offers it
// as a template. The sound is set to play on awake, so a burst needs no further call to be heard.
std::unique_ptr<GameObject> MakeBurst(const char* name, std::shared_ptr<AudioClip> clip, bool smoke) {
    auto go = GameObject::Make(name);
    ParticleEffects::Sparks(go->AddComponent<ParticleSystem>());
    if (smoke) {
        GameObject* puff = go->CreateChild("Smoke");
        auto& ps = puff->AddComponent<ParticleSystem>();
        ParticleEffects::Smoke(ps);
        // Set after the preset so that these values win: a single run of 0.6 s at 40 a second,
        // about 24 puffs.
        ps.main.loop = false;
        ps.main.duration = 0.6f;
        ps.emission.rateOverTime = 40;
    }
    Sound(*go, std::move(clip), true);
    return go;
}

std::unique_ptr<GameObject> MakeEnemy() {
    auto go = MakePrimitive(PrimitiveType::Cube, "Enemy");
    go->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    auto material = Edges(Color::white());
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    go->AddComponent<BoxCollider>();
    auto& agent = go->AddComponent<vr::NavMeshAgent>();
    agent.speed = 2.5f;
    // Half the cube's 0.8 m side, so that its underside, not its centre, rests on the mesh.
    agent.baseOffset = 0.4f;
    agent.stoppingDistance = 1.2f;
    auto& source = Sound(*go, VrSound("VR Countdown"), false);
    auto& enemy = go->AddComponent<vr::Enemy>();
    enemy.agent = &agent;
    enemy.mat = material;
    enemy.source = &source;
    enemy.hitSound = VrSound("VR Hit");
    enemy.deadTemplate = Resources::Load(kDeadTemplate);
    enemy.explodeTemplate = Resources::Load(kExplosionTemplate);
    Ref<vr::Enemy> target(&enemy);
    go->AddComponent<vr::Receiver>().OnClick.AddListener([target] {
        if (target) target->Hurt();
    });
    // The explosion range: 3 m around it (the object is scaled by 0.8).
    GameObject* range = go->CreateChild("Explosion Range");
    // The player's raycastLayer leaves this layer out, so aiming rays pass through the wide sphere
    // and can reach the enemy's own box.
    range->SetLayer(Layers::kIgnoreRaycast);
    auto& sphere = range->AddComponent<SphereCollider>();
    // 3 / 0.8 = 3.75 in local units, which the parent's scale brings back to 3 m. As a trigger it
    // reports overlaps without pushing anything away.
    sphere.SetRadius(3.0f / 0.8f);
    sphere.SetIsTrigger(true);
    range->AddComponent<vr::ExplosionRange>().enemy = &enemy;
    return go;
}

// Parts of the finished level, passed back for wiring. The pointers own nothing and are good only
// while the scene's objects live. spawnPoints holds world positions, unlike the local ones used to
// place the props.
struct Level {
    GameObject* root = nullptr;
    vr::Furnace* furnace = nullptr;
    GameObject* barrier = nullptr;
    GameObject* explode = nullptr;
    GameObject* bitcoin = nullptr;
    ParticleSystem* wave = nullptr;
    ParticleSystem* smoke = nullptr;
    std::vector<Vector3> spawnPoints;
};

// A 24 m square yard; the alcove with the bitcoin opens off its far side behind the barrier.
Level BuildLevel() {
    Level level;
    level.root = GameObject::Create("Level");
    level.root->transform().SetPosition(kOrigin);
    GameObject& root = *level.root;
    // The ground: one solid slab under a grid of tiles that are only drawn.
    GameObject* ground = root.CreateChild("Ground");
    ground->transform().SetLocalPosition({0, -0.1f, 0});
    // A centre at -0.1 and a height of 0.2 put the top at y = 0, the height the walls and crates
    // stand on.
    ground->AddComponent<BoxCollider>().SetSize({24, 0.2f, 24});
    for (int x = 0; x < 8; ++x) {
        for (int z = 0; z < 8; ++z) {
            GameObject* tile = root.AddChild(MakePrimitive(PrimitiveType::Quad, "Tile"));
            // Tile centres run from -10.5 to 10.5, so eight tiles of 3 m cover -12 to 12, the same
            // square as the slab.
            tile->transform().SetLocalPosition({-10.5f + 3.0f * static_cast<float>(x), 0.005f, -10.5f + 3.0f * static_cast<float>(z)});
            tile->transform().SetLocalRotation(Euler(90, 0, 0));
            tile->transform().SetLocalScale({3, 3, 1});
            tile->GetComponent<MeshRenderer>()->SetSharedMaterial(GridMaterial());
        }
    }
    // The two north walls span x = -12 to -1.5 and 1.5 to 12. The 3 m gap between them is the
    // alcove's doorway, and the barrier is exactly that wide.
    Block(root, "North Wall Left", {10.5f, 3, 0.4f}, {-6.75f, 1.5f, 12}, kWallLine);
    Block(root, "North Wall Right", {10.5f, 3, 0.4f}, {6.75f, 1.5f, 12}, kWallLine);
    Block(root, "South Wall", {24, 3, 0.4f}, {0, 1.5f, -12}, kWallLine);
    Block(root, "West Wall", {0.4f, 3, 24}, {-12, 1.5f, 0}, kWallLine);
    Block(root, "East Wall", {0.4f, 3, 24}, {12, 1.5f, 0}, kWallLine);
    // Cover in the yard.
    Block(root, "Cover A", {6, 2.4f, 0.4f}, {-4, 1.2f, 2}, kWallLine);
    Block(root, "Cover B", {0.4f, 2.4f, 5}, {5, 1.2f, 5}, kWallLine);
    Block(root, "Cover C", {4, 2.4f, 0.4f}, {4, 1.2f, -4}, kWallLine);
    // The alcove.
    Block(root, "Alcove Floor", {3, 0.2f, 4}, {0, -0.1f, 14}, kGrid);
    // The alcove's floor carries on from the slab at the same height, from z = 12 to 16; without
    // it there would be nothing to stand on past the doorway. The inner faces of the side walls,
    // at x = -1.5 and 1.5, line up with the gap.
    Block(root, "Alcove West", {0.4f, 3, 4}, {-1.7f, 1.5f, 14}, kWallLine);
    Block(root, "Alcove East", {0.4f, 3, 4}, {1.7f, 1.5f, 14}, kWallLine);
    Block(root, "Alcove Back", {3.8f, 3, 0.4f}, {0, 1.5f, 16.2f}, kWallLine);

    // The barrier closes the alcove until the furnace is fed; then a tap blows it away.
    level.barrier = &Block(root, "Barrier", {3, 3, 0.3f}, {0, 1.5f, 12}, kBarrierLine);
    level.explode = GameObject::Attach(MakeBurst("Barrier Explosion", SoundLibrary::Get("Explosion"), true), &root.transform());
    level.explode->transform().SetLocalPosition({0, 1.2f, 12});
    // The burst's sound plays on awake, so the object is kept inactive until the barrier goes.
    level.explode->SetActive(false);

    level.bitcoin = root.CreateChild("Bitcoin");
    level.bitcoin->transform().SetLocalPosition({0, 1.1f, 15});
    GameObject* coin = level.bitcoin->AddChild(MakePrimitive(PrimitiveType::Cylinder, "Coin"));
    coin->transform().SetLocalRotation(Euler(90, 0, 0));
    coin->transform().SetLocalScale({0.6f, 0.05f, 0.6f});
    coin->GetComponent<MeshRenderer>()->SetSharedMaterial(Edges(kGold));
    // The collider sits on the unscaled, unrotated parent, so its size is in metres. BuildVrScene
    // puts the tap receiver on this same object; the coin below it is only the drawing.
    level.bitcoin->AddComponent<BoxCollider>().SetSize({0.6f, 0.6f, 0.2f});

    // The furnace in the south-east corner: its mouth is the glowing grate in front of it.
    Block(root, "Furnace", {2, 2.2f, 1.6f}, {9, 1.1f, -10.6f}, kCrateLine);
    GameObject* grate = root.AddChild(MakePrimitive(PrimitiveType::Quad, "Grate"));
    // A little above the tiles at 0.005, so the two flat surfaces do not flicker through each
    // other. Its 1.6 by 1.2 m matches the footprint of the mouth's trigger.
    grate->transform().SetLocalPosition({9, 0.01f, -9});
    grate->transform().SetLocalRotation(Euler(90, 0, 0));
    grate->transform().SetLocalScale({1.6f, 1.2f, 1});
    grate->GetComponent<MeshRenderer>()->SetSharedMaterial(Edges(Color(1, 0.3f, 0.1f, 1)));
    GameObject* mouth = root.CreateChild("Furnace Mouth");
    mouth->transform().SetLocalPosition({9, 1, -9});
    auto& trigger = mouth->AddComponent<BoxCollider>();
    trigger.SetSize({1.6f, 2, 1.2f});
    // A trigger, so that crates can be pushed into it. It reaches from y = 0 to 2 and from z =
    // -9.6 to -8.4, just clear of the furnace's front face at -9.8.
    trigger.SetIsTrigger(true);
    auto& sink = mouth->AddComponent<vr::Furnace>();
    GameObject* fire = mouth->CreateChild("Fire");
    auto& flames = fire->AddComponent<ParticleSystem>();
    ParticleEffects::Smoke(flames);
    // These lines follow the preset to override it: the smoke turns orange, and negative gravity
    // makes it rise.
    flames.main.startColor = Color(1, 0.45f, 0.1f, 0.8f);
    flames.main.gravityModifier = -0.2f;
    flames.main.playOnAwake = false;
    flames.emission.rateOverTime = 30;
    // With playOnAwake off as well, this leaves the fire idle and empty until something starts it.
    // The wave and the chimney smoke below are treated the same way.
    flames.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    sink.fire = &flames;
    GameObject* wheel = root.AddChild(MakePrimitive(PrimitiveType::Cylinder, "Wheel"));
    wheel->transform().SetLocalPosition({9, 2.5f, -10.6f});
    wheel->transform().SetLocalScale({0.4f, 0.05f, 0.4f});
    wheel->GetComponent<MeshRenderer>()->SetSharedMaterial(Edges(kCrateLine));
    sink.wheel = &wheel->transform();
    level.furnace = &sink;

    // The wave and the chimney smoke go to VirtualWorld through Level, while the fire and the
    // wheel are handed to vr::Furnace directly.
    GameObject* waveGo = root.CreateChild("Furnace Wave");
    waveGo->transform().SetLocalPosition({9, 1, -9.5f});
    auto& wave = waveGo->AddComponent<ParticleSystem>();
    ParticleEffects::SignalSphere(wave, 4);
    wave.main.loop = false;
    wave.main.playOnAwake = false;
    wave.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    level.wave = &wave;
    GameObject* smokeGo = root.CreateChild("Chimney Smoke");
    smokeGo->transform().SetLocalPosition({9, 2.8f, -10.6f});
    auto& smoke = smokeGo->AddComponent<ParticleSystem>();
    ParticleEffects::Smoke(smoke);
    smoke.main.playOnAwake = false;
    smoke.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    level.smoke = &smoke;

    for (Vector3 p : {Vector3(-10, 0, 10), Vector3(10, 0, 10), Vector3(-10, 0, -2), Vector3(10, 0, 2), Vector3(-8, 0, 6)}) {
        // Stored in world space: (-10, 0, 10) becomes (490, 0, 10). A new point has to lie inside
        // the walls, whose inner faces are at 11.8, and clear of the cover.
        level.spawnPoints.push_back(kOrigin + p);
    }
    return level;
}

// The fuel: loose crates the player pushes onto the furnace's grate.
void BuildCrates() {
    // A root of their own keeps the crates out of level.root, from which the navigation mesh is
    // built: they move, and the mesh would keep their starting places.
    GameObject* crates = GameObject::Create("Crates");
    crates->transform().SetPosition(kOrigin);
    // A height of 0.3 is half a crate's side, so each one starts resting on the ground.
    const Vector3 at[] = {{6, 0.3f, -7}, {7.2f, 0.3f, -6.2f}, {5, 0.3f, -8.5f}, {3, 0.3f, -9}};
    int n = 0;
    for (Vector3 p : at) {
        GameObject* crate = crates->AddChild(MakePrimitive(PrimitiveType::Cube, "Crate " + std::to_string(++n)));
        crate->transform().SetLocalPosition(p);
        crate->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
        crate->GetComponent<MeshRenderer>()->SetSharedMaterial(Edges(kCrateLine));
        crate->AddComponent<BoxCollider>();
        // The rigidbody is what lets physics move a crate; the level's blocks have none and stay
        // put.
        crate->AddComponent<Rigidbody>().SetMass(4);
    }
}

vr::Player& BuildPlayer() {
    GameObject* body = GameObject::Create("VR Player");
    body->SetTag("Player");
    // 0.95 is half the 1.8 m capsule plus 5 cm, so the player starts just above the ground and not
    // in it. The camera, 0.7 higher, puts the eyes at 1.65 m.
    body->transform().SetPosition(kOrigin + Vector3(0, 0.95f, -8));
    auto& controller = body->AddComponent<CharacterController>();
    controller.SetHeight(1.8f);
    controller.SetRadius(0.35f);
    controller.SetStepOffset(0.3f);
    auto& steps = body->AddComponent<AudioSource>();
    GameObject* mount = body->CreateChild("Camera");
    mount->transform().SetLocalPosition({0, 0.7f, 0});
    auto& camera = mount->AddComponent<Camera>();
    camera.fieldOfView = 65;
    camera.nearClipPlane = 0.05f;
    // At this setting nothing more than a metre away is drawn, so the yard stays out of view until
    // the far plane is moved out.
    camera.farClipPlane = 1;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0.02f, 1);
    camera.cullingMask = ~(1u << Layers::kUI);
    mount->AddComponent<AudioListener>();
    auto& player = body->AddComponent<vr::Player>();
    player.cam = &mount->transform();
    player.mainCamera = &camera;
    player.controller = &controller;
    player.source = &steps;
    player.footsteps = SoundLibrary::ConcreteFootsteps();
    player.raycastLayer = ~((1u << Layers::kUI) | (1u << Layers::kIgnoreRaycast));
    // The player starts paused, in step with the display, whose action and control panels start
    // hidden.
    player.pauseControls = true;
    body->AddComponent<DesktopControls>();
    return player;
}

// The result is dereferenced straight away, so go must already have a RectTransform.
RectTransform& Rt(GameObject& go) { return *RectTransform::Of(go); }

GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject* go = parent.CreateChild<RectTransform>(name);
    // Taking the parent's layer keeps these objects together with the canvas wherever a layer mask
    // is applied.
    go->SetLayer(parent.layer());
    return *go;
}

// The loading and end screens pass a null sprite for a plain coloured panel. The image is returned
// so that a caller can go on changing it, as the crosshair does.
Image& Fill(GameObject& go, std::shared_ptr<Sprite> sprite, Color color) {
    Image& image = go.AddComponent<Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    return image;
}

struct Hud {
    Text* infoText = nullptr;
    Text* healthText = nullptr;
    GameObject* loading = nullptr;
    GameObject* action = nullptr;
    GameObject* control = nullptr;
    GameObject* end = nullptr;
    Button* close = nullptr;
    Button* leave = nullptr;
};

// Leaves the display in its opening state: the loading panel and the empty boot text are active,
// while the controls, action, close and end parts are switched off. VirtualWorld receives all of
// them from BuildVrScene.
Hud BuildHud() {
    UiBuilder ui(UiStyle::Menu);
    Hud hud;
    GameObject& canvas = *GameObject::Attach(UiBuilder::MakeCanvas(UiStyle::Menu, "VR HUD"));

    hud.loading = &Child(canvas, "Loading");
    Rt(*hud.loading).Stretch();
    Fill(*hud.loading, nullptr, Color(0, 0, 0.02f, 1));

    hud.control = &Child(canvas, "Controls");
    Rt(*hud.control).Stretch();
    BuildMovementControls(*hud.control, "VR Controls Help");
    // This sits on the canvas and not on hud.control, so hiding the controls does not switch it
    // off.
    canvas.AddComponent<world::StandaloneMobileInput>();
    hud.control->SetActive(false);

    hud.action = &Child(canvas, "Action");
    Rt(*hud.action).Stretch();
    GameObject& cross = Child(*hud.action, "Crosshair");
    Rt(cross).Place({0.5f, 0.5f}, {10, 10});
    // The dot covers the middle of the screen, where it would otherwise catch taps meant for the
    // world behind it.
    Fill(cross, UiSprites::Circle(), Color(0.4f, 1, 1, 0.8f)).SetRaycastTarget(false);
    Text& label = ui.AddLabel(*hud.action, Localization::GetText("VR Health"), TextRole::Muted);
    label.SetAlignment(TextAnchor::MiddleCenter);
    // With the pivot at the top centre, the offset counts down from the screen's top edge: the
    // caption takes 16 to 46 units, and the number below it starts at 44.
    Rt(label.gameObject()).SetPivot({0.5f, 1});
    Rt(label.gameObject()).Place({0.5f, 1}, {200, 30}, {0, -16});
    hud.healthText = &ui.AddLabel(*hud.action, "100", TextRole::Title);
    hud.healthText->gameObject().SetName("Health");
    hud.healthText->SetColor(Color(0.4f, 1, 0.6f));
    hud.healthText->SetAlignment(TextAnchor::MiddleCenter);
    Rt(hud.healthText->gameObject()).SetPivot({0.5f, 1});
    Rt(hud.healthText->gameObject()).Place({0.5f, 1}, {200, 60}, {0, -44});
    hud.action->SetActive(false);

    hud.infoText = &ui.AddLabel(canvas, "", TextRole::Heading);
    hud.infoText->gameObject().SetName("Boot Text");
    hud.infoText->SetColor(Color(0.3f, 1, 0.5f));
    hud.infoText->SetAlignment(TextAnchor::UpperLeft);
    // The text is stretched over nearly the whole canvas, so as a raycast target it would swallow
    // clicks on what lies behind it.
    hud.infoText->SetRaycastTarget(false);
    Rt(hud.infoText->gameObject()).Stretch(48);

    hud.close = &ui.AddIconButton(canvas, UiIcon::Close, ButtonRole::Secondary);
    hud.close->gameObject().SetName("Close");
    Rt(hud.close->gameObject()).SetPivot({1, 1});
    Rt(hud.close->gameObject()).Place({1, 1}, {56, 56}, {-20, -20});
    hud.close->gameObject().SetActive(false);

    hud.end = &Child(canvas, "End");
    Rt(*hud.end).Stretch();
    Fill(*hud.end, nullptr, Color(0.25f, 0, 0.02f, 0.75f));
    Text& over = ui.AddLabel(*hud.end, Localization::GetText("VR Game Over"), TextRole::Title);
    over.SetAlignment(TextAnchor::MiddleCenter);
    Rt(over.gameObject()).Place({0.5f, 0.6f}, {800, 80});
    hud.leave = &ui.AddButton(*hud.end, Localization::GetText("VR Leave"), ButtonRole::Primary);
    hud.leave->gameObject().SetName("Leave");
    Rt(hud.leave->gameObject()).Place({0.5f, 0.4f}, {240, 56});
    hud.end->SetActive(false);
    return hud;
}

}  // namespace

// Building comes first and wiring second, because the world's fields, the mesh and the listeners
// need finished objects to point at.
vr::VirtualWorld& BuildVrScene() {
    Level level = BuildLevel();
    BuildCrates();
    vr::Player& player = BuildPlayer();
    Hud hud = BuildHud();

    GameObject* controller = GameObject::Create("Virtual World");
    auto& source = controller->AddComponent<AudioSource>();
    auto& world = controller->AddComponent<vr::VirtualWorld>();
    world.infoText = hud.infoText;
    world.healthText = hud.healthText;
    world.loading = hud.loading;
    world.action = hud.action;
    world.close = &hud.close->gameObject();
    world.control = hud.control;
    world.end = hud.end;
    world.barrier = level.barrier;
    world.explode = level.explode;
    world.bitcoin = level.bitcoin;
    world.player = &player;
    world.cam = player.mainCamera;
    world.waveParticle = level.wave;
    world.smokeParticle = level.smoke;
    world.bitcoinSound = VrSound("VR Pickup");
    world.source = &source;
    world.enemyTemplate = Resources::Load(kEnemyTemplate);
    world.spawnPoints = level.spawnPoints;
    world.levelRoot = level.root;
    // Built when the level is complete, with the barrier still standing. A box added to level.root
    // after this line would not be in the mesh.
    world.navMesh = vr::NavMesh::Build(vr::NavMesh::CollectBoxes(*level.root));

    // The listeners belong to buttons and props that may outlive the world, so they hold a Ref and
    // test it on each tap instead of keeping a plain reference.
    Ref<vr::VirtualWorld> ref(&world);
    auto closeLevel = [ref] {
        if (ref) ref->Close();
    };
    hud.close->onClick.AddListener(closeLevel);
    hud.leave->onClick.AddListener(closeLevel);
    // The listener checks only that the world still exists. When the barrier may go is for
    // ClearBarrier to decide, and the same holds for the bitcoin and AddBitcoin.
    level.barrier->AddComponent<vr::Receiver>().OnClick.AddListener([ref] {
        if (ref) ref->ClearBarrier();
    });
    level.bitcoin->AddComponent<vr::Receiver>().OnClick.AddListener([ref] {
        if (ref) ref->AddBitcoin();
    });
    return world;
}

// Hands over factories and does not build the level itself. The two bursts are registered ahead of
// the enemy because MakeEnemy loads both by key; the enemy's own key must be known before
// BuildVrScene asks for it.
void RegisterVrScene() {
    Resources::Register(kDeadTemplate, [] { return MakeBurst("Enemy Dead", VrSound("VR Derez"), false); });
    Resources::Register(kExplosionTemplate, [] { return MakeBurst("Enemy Explosion", SoundLibrary::Get("Explosion"), true); });
    Resources::Register(kEnemyTemplate, MakeEnemy);
    SceneRegistry::Register(kVrSceneIndex, vr::VirtualWorld::kSceneName, [](Scene&) { BuildVrScene(); });
}

}  // namespace qx::content
