/*
 * Assembles a playable room from its layout and registers a scene builder for every loaded layout.
 * RoomBuilder turns the layout into objects and hands back a RoomWiring, whose spawn values place
 * the player and whose other references go to the controller and the saver. The player and the
 * display are built before the controls that use both, and the menus, the shop and the controller
 * all draw on the display. The saver comes last because it takes one button from the menus and
 * another from the shop.
 */
#include "content/RoomScene.h"

#include "component/DisplayManager.h"
#include "content/DesktopControls.h"
#include "content/PlayerControls.h"
#include "content/RoomBuilder.h"
#include "content/RoomHud.h"
#include "content/shop/RoomShop.h"
#include "content/sound/SoundLibrary.h"
#include "content/ui/UiBuilder.h"
#include "frame/Main.h"
#include "frame/MenuManager.h"
#include "frame/PauseMenu.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/ChildItem.h"
#include "save/SaveManager.h"
#include "ui/SoundManager.h"
#include "ui/Switch.h"
#include "world/Player.h"
#include "world/Raycast.h"

namespace qx::content {

using namespace qx::platform;

namespace {

// The player's body: a capsule 1.8 m tall whose centre is the object's origin, with the eyes
// 0.7 m above it on the camera mount.
world::Player& BuildPlayer(const RoomWiring& room) {
    GameObject* body = GameObject::Create("Player");
    body->SetTag("Player");
    body->transform().SetPosition(room.spawnPosition);
    // Heading turns the whole body while pitch goes to the camera mount alone, so looking up or
    // down does not tilt the capsule.
    body->transform().SetRotation(Euler(0, room.spawnHeading, 0));
    auto& controller = body->AddComponent<CharacterController>();
    controller.SetHeight(1.8f);
    controller.SetRadius(0.3f);
    controller.SetStepOffset(0.3f);
    auto& steps = body->AddComponent<AudioSource>();

    GameObject* mount = body->CreateChild("Camera Mount");
    mount->SetTag("MainCamera");
    // The capsule reaches 0.9 m below its centre, so eyes 0.7 m above it stand 1.6 m over the
    // soles.
    mount->transform().SetLocalPosition({0, 0.7f, 0});
    mount->transform().SetLocalRotation(Euler(room.spawnPitch, 0, 0));
    auto& camera = mount->AddComponent<Camera>();
    camera.fieldOfView = 62;
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 80;
    // Clears the UI layer's bit, so the player's camera draws every other layer and leaves
    // interface objects out.
    camera.cullingMask = ~(1u << Layers::kUI);
    mount->AddComponent<AudioListener>();
    mount->AddComponent<world::Raycast>();

    auto& player = body->AddComponent<world::Player>();
    player.walkSpeed = 3;
    player.runSpeed = 6;
    player.cam = &mount->transform();
    player.source = &steps;
    player.concreteFootsteps = SoundLibrary::ConcreteFootsteps();
    player.snowFootsteps = SoundLibrary::SnowFootsteps();
    body->AddComponent<DesktopControls>();
    return player;
}

// The menu stack: an empty root page for play, then the pause menu.
struct Menus {
    frame::MenuManager* manager = nullptr;
    // Stays null when the pause template is missing, cannot be built or holds no PauseMenu.
    Ref<GameObject> saveButton;
};

Menus BuildMenus(GameObject& hudCanvas) {
    GameObject* canvas = GameObject::Attach(UiBuilder::MakeCanvas(UiStyle::Menu, "Menus"));
    // Above the heads-up display.
    canvas->GetComponent<Canvas>()->SetSortingOrder(hudCanvas.GetComponent<Canvas>()->sortingOrder() + 10);
    canvas->AddComponent<AudioSource>();
    auto& manager = canvas->AddComponent<frame::MenuManager>();
    manager.clickSound = SoundLibrary::Get("Click");
    // The empty page must go in first, so that it takes index 0 and the pause page index 1.
    GameObject* game = canvas->CreateChild<RectTransform>("Game");
    game->SetLayer(Layers::kUI);
    RectTransform::Of(*game)->Stretch();
    manager.menus.emplace_back(game);
    Menus menus{&manager, nullptr};
    const Template* pause = Resources::Load(kPauseMenuTemplate);
    // A missing template costs the room its pause page but not the rest: the manager is still
    // returned, with the play page alone and a null save button.
    if (!pause) {
        Log::Warning(std::string("the room has no pause menu: no template '") + kPauseMenuTemplate + "'");
        return menus;
    }
    GameObject* page = canvas->AddChild(pause->Build());
    if (!page) return menus;
    page->SetActive(false);
    manager.menus.emplace_back(page);
    // The page is already inactive here, so the search is told to include inactive objects;
    // otherwise it would find no menu.
    if (auto* menu = page->GetComponentInChildren<frame::PauseMenu>(true)) menus.saveButton = menu->saveButton;
    return menus;
}

}  // namespace

void BuildRoomScene(const RoomLayout& layout) {
    RoomWiring room = RoomBuilder::Build(layout);
    world::Player& player = BuildPlayer(room);
    RoomHud hud = BuildRoomHud();
    BuildPlayerControls(hud, player);
    Menus menus = BuildMenus(*hud.canvas);

    // Textured screens and projectors draw their interface through its cameras.
    GameObject::Create("Display Manager")->AddComponent<component::DisplayManager>();

    GameObject* sound = GameObject::Create("Sound Manager");
    sound->AddComponent<ui::SoundManager>().mainSource = &sound->AddComponent<AudioSource>();

    GameObject* controller = GameObject::Create("Main");
    controller->AddComponent<AudioSource>();
    auto& main = controller->AddComponent<frame::Main>();
    main.menuManager = menus.manager;
    main.infoText = hud.infoText;
    main.others = hud.others;
    main.pauseButton = hud.pauseButton;
    main.moneyText = hud.moneyText;
    main.cashSound = SoundLibrary::Get("CashRegister");
    main.doorBellSound = SoundLibrary::Get("DoorBell");
    main.packagePoint = room.packagePoint;
    main.portalPoint = room.portalPoint;
    main.portal = room.portal;
    main.focus = hud.focus;
    // The handlers outlive this function, so they hold a Ref and test it on each click. A click
    // after the controller is gone then does nothing, and neither does the pause button while the
    // game is already paused.
    Ref<frame::Main> mainRef(&main);
    hud.pauseButton->onClick.AddListener([mainRef] {
        if (mainRef && !mainRef->paused) mainRef->ShowPauseMenu();
    });
    hud.focusExit->onClick.AddListener([mainRef] {
        if (mainRef) mainRef->Unfocus();
    });

    const RoomShop shop = BuildRoomShop(hud);

    GameObject* saver = GameObject::Create("Save Manager");
    auto& save = saver->AddComponent<save_management::SaveManager>();
    // Null when the room has no pause menu.
    save.saveButton = menus.saveButton;
    save.earnButton = shop.earnButton;
    save.sceneObjects = room.sceneObjects;
    save.preset = room.preset;
    save.acTrigger = room.acTrigger;
    save.acSwitch = room.acSwitch;
    save.airConditioner = room.airConditioner;
    save.lamp = room.lampSwitch;
}

void RegisterRoomScenes() {
    // The layouts must be loaded before they are listed.
    RoomBuilder::Load();
    for (const RoomLayout& layout : RoomBuilder::Layouts()) {
        const int index = layout.index;
        // Captures the number rather than the layout and looks it up again when the scene is
        // built; a number that is not found leaves the scene empty.
        SceneRegistry::Register(index, layout.scene, [index](Scene&) {
            if (const RoomLayout* l = RoomBuilder::Find(index)) BuildRoomScene(*l);
        });
    }
}

}  // namespace qx::content
