/*
 * Builds the pause menu as a detached object tree and returns it switched off, owned by the
 * caller. A full-size backdrop holds a centred panel whose column stacks the texts, sliders and
 * buttons. The PauseMenu component on the root is given pointers to those controls, and the save,
 * leave and restart buttons call back into it, while resume goes to the Main instance.
 */
#include <memory>

#include "content/menu/MenuPages.h"
#include "content/menu/online/OnlinePages.h"
#include "frame/Main.h"
#include "frame/PauseMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/ConfirmationDialog.h"

namespace qx::content::menu {

using namespace qx::platform;

namespace {
// The cast is unchecked, so pass only objects whose transform is a RectTransform, such as the root
// made below.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }
}  // namespace

// The menu "Pause" of a room. Put it under the room's heads-up canvas, add it to the room's menu
// stack after the root, and hand PauseMenu::saveButton to the SaveManager as its saveButton.
std::unique_ptr<GameObject> MakePauseMenu() {
    const UiBuilder ui(UiStyle::Menu);
    const UiMetrics& m = ui.theme().metrics;
    auto root = GameObject::Make<RectTransform>("Pause");
    root->SetLayer(Layers::kUI);
    Rt(*root).Stretch();
    // The root is stretched over its parent, so this colour covers the whole area behind the
    // panel.
    root->AddComponent<Image>().SetColor(ui.theme().colors.scrim);

    GameObject& panel = ui.AddPanel(*root, "Panel");
    Rt(panel).Place({0.5f, 0.5f}, {520, 660});
    GameObject& column = ui.AddColumn(panel, "Column", m.spacing * 1.2f, m.padding * 1.5f);
    Rt(column).Stretch();
    column.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    Text& heading = AddMenuLabel(ui, column, "Paused", TextRole::Heading);
    heading.SetAlignment(TextAnchor::MiddleCenter);
    UiBuilder::SetSize(heading.gameObject(), -1, 44);
    Text& roomName = ui.AddLabel(column, "", TextRole::Muted);
    roomName.SetAlignment(TextAnchor::MiddleCenter);
    UiBuilder::SetSize(roomName.gameObject(), -1, 28);

    Text& volumeText = ui.AddLabel(column, "", TextRole::Body);
    // Volume runs from 0 to 1. The sensitivity slider below runs from 0.1 to 5, so its lowest
    // setting still isn't zero.
    Slider& volume = ui.AddSlider(column, 0, 1, 1);
    Text& sensitivityText = ui.AddLabel(column, "", TextRole::Body);
    Slider& sensitivity = ui.AddSlider(column, 0.1f, 5, 1);
    UiBuilder::SetSize(AddChild(column, "Gap"), -1, m.spacing);

    Button& resume = AddMenuButton(ui, column, "Resume", ButtonRole::Primary);
    Button& save = AddMenuButton(ui, column, "Save & Exit", ButtonRole::Secondary);
    Button& leave = AddMenuButton(ui, column, "Exit Without Saving", ButtonRole::Secondary);
    // The column stacks its children in the order they are added, so anything this call puts there
    // lands between the exit buttons and Restart.
    AddGiveawayPanel(ui, *root, column);
    Button& restart = AddMenuButton(ui, column, "Restart", ButtonRole::Danger);

    auto& pause = root->AddComponent<frame::PauseMenu>();
    pause.volumeSlider = &volume;
    pause.sensitivitySlider = &sensitivity;
    pause.volumeText = &volumeText;
    pause.sensitivityText = &sensitivityText;
    pause.saveButton = &save.gameObject();
    pause.roomNameText = &roomName;
    // The dialog hangs under the root rather than in the column, so the column doesn't lay it out,
    // and it is hidden and destroyed along with the menu.
    pause.warningDialog = &AddConfirmationDialog(ui, *root, "Exit Without Saving",
                                                 "Everything since the last save will be lost.", "Exit Confirmation");

    // This listener needs no Ref to the component because it looks up Main at click time; with no
    // instance the click does nothing.
    resume.onClick.AddListener([] {
        if (frame::Main* main = frame::Main::Instance()) main->HidePauseMenu();
    });
    Ref<frame::PauseMenu> ref(&pause);
    save.onClick.AddListener([ref] {
        if (ref) ref->Home();
    });
    leave.onClick.AddListener([ref] {
        if (ref) ref->ExitWithoutSave();
    });
    restart.onClick.AddListener([ref] {
        if (ref) ref->Restart();
    });
    // Switched off last, once the controls are wired, so the caller gets a complete but hidden
    // menu and must activate it to show it.
    root->SetActive(false);
    return root;
}

}  // namespace qx::content::menu
