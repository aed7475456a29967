/*
 * Builds the tutorial room when its scene is loaded. A loader without a save file is installed
 * first, then the ordinary room is built from the first layout, the parts are spawned into it, and
 * the guide and the tip card are hung under the room's heads-up display. That order matters,
 * because the later steps find the display and the remove button by name among the objects the
 * room has made. The guide and tip components receive pointers to the widgets built here, and the
 * buttons call back into them through Ref handles that are tested before use.
 */
#include "content/TutorialScene.h"

#include <memory>
#include <string>

#include "component/Case.h"
#include "component/Motherboard.h"
#include "content/RoomBuilder.h"
#include "content/RoomScene.h"
#include "content/ui/UiBuilder.h"
#include "frame/Localization.h"
#include "frame/Tutorial.h"
#include "frame/TutorialTip.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/DataLoader.h"
#include "save/GameData.h"
#include "save/SaveManager.h"

namespace qx::content {

using namespace platform;

namespace {

// Dereferences the result at once, so it is meant for interface objects that carry a
// RectTransform.
RectTransform& Rt(GameObject& go) { return *RectTransform::Of(go); }

// Found in the scene being built, which the loaded-scene lookups do not see yet.
GameObject* FindInTree(GameObject& go, std::string_view name) {
    // Searches depth first with the parent before its children, so among objects of the same name
    // the first one in child order is found.
    if (go.name() == name) return &go;
    for (std::size_t i = 0; i < go.childCount(); ++i) {
        if (GameObject* found = FindInTree(*go.GetChild(i), name)) return found;
    }
    return nullptr;
}

// Tries the roots in order and returns null when no tree holds the name; callers have to test for
// that.
GameObject* FindInScene(Scene& scene, std::string_view name) {
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (GameObject* found = FindInTree(*root, name)) return found;
    }
    return nullptr;
}

// The parts laid out on and around the desk of the first room, the case on the floor beside it.
struct Placed {
    // The template's name below "Components/".
    const char* spawnId;
    Vector3 position;
    // Degrees about the vertical axis.
    float heading;
};
// Heights of 0.77 put a part on the desk; the case and the power supply have height 0 and stand on
// the floor.
constexpr Placed kParts[] = {
    {"BasicCase", {1.15f, 0.0f, 2.75f}, 180},  {"BasicBoard", {0.05f, 0.77f, 3.05f}, 0},
    {"BasicCPU", {0.45f, 0.77f, 3.2f}, 0},     {"BasicCooler", {0.65f, 0.77f, 3.05f}, 0},
    {"BasicRAM", {0.4f, 0.77f, 2.95f}, 90},    {"BasicSupply", {1.6f, 0.0f, 2.5f}, 0},
    {"BasicHDD", {0.85f, 0.77f, 3.2f}, 0},     {"BasicMonitor", {-0.35f, 0.77f, 3.25f}, 180},
    {"InstallerUSB", {0.9f, 0.77f, 2.95f}, 0},
};

GameObject* Spawn(const Placed& part) {
    // A part without a template costs a warning and a null result, and the rest of the room is
    // still laid out.
    const Template* t = Resources::Load(std::string("Components/") + part.spawnId);
    if (!t) {
        Log::Warning(std::string("the tutorial has no part '") + part.spawnId + "'");
        return nullptr;
    }
    return Instantiate(*t, part.position, Euler(0, part.heading, 0));
}

// The guide: a start button in the middle, then the checklist panel top left whose new step fades
// in over the old one.
void BuildGuide(frame::Tutorial& guide, GameObject& hud) {
    UiBuilder ui(UiStyle::Menu);
    Button& start = ui.AddButton(hud, frame::Localization::GetText("Start Tutorial"));
    // A fixed name, whatever language the caption is in.
    start.gameObject().SetName("Start Tutorial");
    Rt(start.gameObject()).Place({0.5f, 0.5f}, {320, 64}, {0, -120});
    guide.startButton = &start.gameObject();
    // The listener holds this handle rather than the reference, so a click after the guide is gone
    // does nothing.
    Ref<frame::Tutorial> ref(&guide);
    start.onClick.AddListener([ref] {
        if (ref) ref->StartTutorial();
    });

    GameObject& panel = ui.AddPanel(hud, "Tutorial Panel", true);
    // With the pivot and the anchor both in the top left corner, the offset below measures from
    // the parent's corner to the panel's own: 90 to the right and 20 down.
    Rt(panel).SetPivot({0, 1});
    Rt(panel).Place({0, 1}, {460, 190}, {90, -20});  // beside the pause button, clear of the toolbar
    guide.tutorial = &panel;
    // The old and the new step are two labels stretched over the same area with the same margin,
    // so one can fade in exactly over the other.
    Text& last = ui.AddLabel(panel, "", TextRole::Body);
    last.gameObject().SetName("Last Step");
    Rt(last.gameObject()).Stretch(14);
    Text& current = ui.AddLabel(panel, "", TextRole::Body);
    current.gameObject().SetName("Current Step");
    Rt(current.gameObject()).Stretch(14);
    // The "Next" state animates this group's alpha, which fades the new step without touching the
    // text's colour.
    auto& fade = current.gameObject().AddComponent<CanvasGroup>();
    (void)fade;
    guide.lastText = &last;
    guide.currentText = &current;

    auto& animator = panel.AddComponent<Animator>();
    // The resting state: the old step is hidden and the current one stands alone.
    animator.AddState("Wait").Hide(&last.gameObject());
    Animator::State& next = animator.AddState("Next");
    // Shows the old step at once and hides it at 0.35, the moment the fade of the new one is
    // complete.
    next.Show(&last.gameObject()).Hide(&last.gameObject(), 0.35f);
    next.Move(&current.transform(), Animator::Property::CanvasGroupAlpha, Vector3(1), 0.35f);
    // Sets the start of the motion that Move has just appended, so it has to follow that call
    // directly. The alpha then runs from 0 to 1.
    next.motions.back().from = Vector3(0);
    animator.AddTransition("Wait", "Next").When("NextStep");
    // Returns to rest by itself once "Next" has played, ready for another "NextStep".
    animator.AddTransition("Next", "Wait").AfterExitTime();
    animator.SetDefaultState("Wait");
    guide.animator = &animator;
    // Starts hidden, which leaves the start button alone on the view.
    panel.SetActive(false);
}

// Builds the card, its two-state animator and the click that opens it. The room must already
// exist, because the remove button is looked up in the scene.
void BuildTip(GameObject& hud, Scene& scene) {
    UiBuilder ui(UiStyle::Menu);
    // The holder stays active so that its animator runs while the card is hidden.
    GameObject& holder = *hud.CreateChild<RectTransform>("Tutorial Tip");
    // The holder is created directly and not by the UiBuilder, so it takes over its parent's layer
    // by hand.
    holder.SetLayer(hud.layer());
    Rt(holder).Place({0.5f, 0.5f}, {480, 200});
    auto& tip = holder.AddComponent<frame::TutorialTip>();
    GameObject& card = ui.AddPanel(holder, "Card", true);
    Rt(card).Stretch();
    GameObject& column = ui.AddColumn(card);
    Rt(column).Stretch(16);
    tip.title = &ui.AddLabel(column, "", TextRole::Heading);
    ui.AddLabel(column, frame::Localization::GetText("Switch on the remove mode, then tap a fitted part to take it out."), TextRole::Body);
    Button& more = ui.AddButton(column, "", ButtonRole::Flat);
    // The button is built without a caption; the tip is given its label instead, to fill in the
    // wording.
    tip.continueText = more.gameObject().GetComponentInChildren<Text>();
    auto& animator = holder.AddComponent<Animator>();
    animator.AddState("Closed").Hide(&card);
    animator.AddState("Shown").Show(&card);
    // "Open" works as a level here: the card shows while it is set and closes when it is cleared,
    // with no exit time as in the guide's animator.
    animator.AddTransition("Closed", "Shown").When("Open");
    animator.AddTransition("Shown", "Closed").WhenNot("Open");
    animator.SetDefaultState("Closed");
    // Matches the default state "Closed", so the card does not depend on the animator's first
    // update to be hidden.
    card.SetActive(false);
    tip.animator = &animator;
    Ref<frame::TutorialTip> ref(&tip);
    more.onClick.AddListener([ref] {
        if (ref) ref->Continue();
    });
    // The first time the player picks the remove tool, the tip explains it.
    if (GameObject* remove = FindInScene(scene, "Remove Mode")) {
        // Without this button the card is still built and just lacks this way to open. The
        // listener keeps no count, so JumpTip is called on each click.
        if (auto* button = remove->GetComponent<Button>()) {
            button->onClick.AddListener([ref] {
                if (ref) ref->JumpTip();
            });
        }
    }
}

void BuildTutorialScene(Scene& scene) {
    // Checked before anything is changed, so a failure here leaves the current loader in place.
    const RoomLayout* layout = RoomBuilder::Find(kStartRoomSceneIndex);
    if (!layout) {
        Log::Error("the tutorial needs the first room layout");
        return;
    }
    // A room of its own that is never saved: a header without a file.
    save_management::GameData header;
    header.roomName = kTutorialSceneName;
    header.coin = 0;
    header.gravity = true;
    header.temperature = 20;
    header.light = true;
    // Loader() returns a reference, so this replaces the shared loader. It comes before the room
    // is built, so that whatever the room reads from the loader is this header and not the save
    // that was open before.
    save_management::SaveManager::Loader() = std::make_shared<save_management::DataLoader>(std::string(), header);
    BuildRoomScene(*layout);

    GameObject* root = GameObject::Create("Tutorial");
    auto& guide = root->AddComponent<frame::Tutorial>();
    GameObject* board = nullptr;
    for (const Placed& part : kParts) {
        GameObject* go = Spawn(part);
        // Compared as string_view, since == on two char pointers would compare addresses and not
        // text.
        if (go && std::string_view(part.spawnId) == "BasicBoard") board = go;
        if (go && std::string_view(part.spawnId) == "BasicCase") guide.targetCase = go->GetComponent<component::Case>();
    }
    // Without the board the guide's motherboard stays unset; the scene is built all the same.
    if (board) guide.motherboard = board->GetComponent<component::Motherboard>();

    GameObject* hud = FindInScene(scene, "HUD");
    GameObject* others = hud ? FindInTree(*hud, "Others") : nullptr;
    // Covers a missing "HUD" as well as a missing "Others". The room and its parts exist by now
    // and stay, without guide or tip.
    if (!others) {
        Log::Error("the tutorial room has no heads-up display");
        return;
    }
    BuildGuide(guide, *others);
    BuildTip(*others, scene);
}

}  // namespace

void RegisterTutorialScene() {
    // Only stores the builder; the room is made when the scene is loaded.
    SceneRegistry::Register(kTutorialSceneIndex, kTutorialSceneName, [](Scene& scene) { BuildTutorialScene(scene); });
}

}  // namespace qx::content
