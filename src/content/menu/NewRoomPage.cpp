/*
 * Lays out the page where a new room is set up and ties its widgets to a SceneSettings component
 * on the same page. The widgets are built top to bottom, then handed to the component as pointers,
 * and last come the listeners that pass clicks and toggle changes on to it. The name field and the
 * cash toggle have no listener here, so the component reaches them through its pointers alone.
 */
#include "content/menu/MenuPages.h"
#include "content/menu/MenuScene.h"
#include "frame/SceneSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace qx::content::menu {

using namespace qx::platform;
using frame::SceneSettings;

void AddNewRoomPage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    const UiMetrics& m = ui.theme().metrics;
    GameObject& page = AddPage(context, "NewRoom");
    GameObject& body = AddPageFrame(context, page, "New Room");
    auto* bodyColumn = body.GetComponent<VerticalLayoutGroup>();
    // With stretching off, the form keeps its own 640 width and sits at the top centre instead of
    // filling the page body.
    bodyColumn->SetChildForceExpand(false, false);
    bodyColumn->SetChildAlignment(TextAnchor::UpperCenter);
    GameObject& form = ui.AddColumn(body, "Form", m.spacing * 1.5f);
    UiBuilder::SetSize(form, 640, -1);
    UiBuilder::SetFlexible(form, 0, 0);
    form.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);

    AddMenuLabel(ui, form, "Room Name", TextRole::Muted);
    InputField& name = ui.AddInputField(form, "Room Name");
    // Localized needs a Text, while the placeholder may be some other graphic or null; the
    // dynamic_cast yields null in both cases and the step is skipped.
    if (auto* hint = dynamic_cast<Text*>(name.placeholder())) Localized(*hint);
    name.SetCharacterLimit(64);

    AddMenuLabel(ui, form, "Room Layout", TextRole::Muted);
    GameObject& layout = ui.AddRow(form, "Layout");
    Button& left = ui.AddIconButton(layout, UiIcon::ChevronLeft, ButtonRole::Secondary);
    left.gameObject().SetName("Previous Layout");
    Text& roomText = ui.AddLabel(layout, "", TextRole::Body);
    roomText.SetAlignment(TextAnchor::MiddleCenter);
    // The label takes the spare width of the row, which pushes the second arrow to the far edge
    // and keeps both arrows still when the layout name changes length.
    UiBuilder::SetFlexible(roomText.gameObject(), 1, 0);
    Button& right = ui.AddIconButton(layout, UiIcon::ChevronRight, ButtonRole::Secondary);
    right.gameObject().SetName("Next Layout");

    // These start values are set before the listeners below exist, so the listeners carry only
    // later changes.
    Toggle& gravity = AddMenuToggle(ui, form, "Gravity", true);
    Toggle& hardcore = AddMenuToggle(ui, form, "Hardcore", false);
    GameObject& moreCash = ui.AddRow(form, "More Cash");
    Toggle& moreCashToggle = AddMenuToggle(ui, moreCash, "Start with more cash", false);
    UiBuilder::SetFlexible(moreCashToggle.gameObject(), 1, 0);
    Button& create = AddMenuButton(ui, form, "Create", ButtonRole::Primary);

    auto& settings = page.AddComponent<SceneSettings>();
    settings.inputName = &name;
    settings.leftRoomButton = &left;
    settings.rightRoomButton = &right;
    settings.moreCash = &moreCash;
    settings.moreCashToggle = &moreCashToggle;
    settings.roomText = &roomText;
    settings.roomsName = RoomLayouts();
    settings.gravityToggle = &gravity;
    settings.hardcoreToggle = &hardcore;
    // The listeners copy this Ref rather than capture the local reference, and they test it so
    // that a click does nothing once it is empty.
    Ref<SceneSettings> ref(&settings);
    left.onClick.AddListener([ref] {
        if (ref) ref->PreviousRoom();
    });
    right.onClick.AddListener([ref] {
        if (ref) ref->NextRoom();
    });
    gravity.onValueChanged.AddListener([ref](bool on) {
        if (ref) ref->SetGravity(on);
    });
    hardcore.onValueChanged.AddListener([ref](bool on) {
        if (ref) ref->SetHardcore(on);
    });
    create.onClick.AddListener([ref] {
        if (ref) ref->Create();
    });
}

}  // namespace qx::content::menu
