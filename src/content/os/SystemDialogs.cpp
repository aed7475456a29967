/*
 * Builds the operating system's shared dialogs out of UiBuilder widgets and connects them to the
 * components that run them. Each builder gets a card from Dialog, puts its own content above the
 * button row, adds the component, gives it the widgets it has to change, and wires the buttons to
 * it. BuildDialogs makes five such dialogs under one parent and stores their components in the
 * OperatingSystem. BuildPrintService instead returns a detached object that carries its own
 * dialog. BuildListRow supplies the rows for the file, device and printer lists.
 */
#include <memory>

#include "component/software/os/DevicePicker.h"
#include "component/software/os/MessageBox.h"
#include "component/software/os/OpenDialog.h"
#include "component/software/os/OperatingSystem.h"
#include "component/software/os/PrintService.h"
#include "component/software/os/ProgressBar.h"
#include "component/software/os/SaveDialog.h"
#include "content/os/DesktopParts.h"
#include "content/os/SystemScreens.h"
#include "content/ui/UiBuilder.h"
#include "frame/LocalizationText.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/ListView.h"

// The shared dialogs of the operating system's screen, in the desktop look: each is a card over a
// scrim that keeps touches from what is behind it, drawn in the screen's own order (the one shown
// last is on top) rather than sorted over the whole game.

namespace qx::content::desktop_screen {

using namespace qx::platform;
using namespace component::software::os;

namespace {

// The cast is unchecked, so the object must have been created with a RectTransform as its
// transform.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// Takes an object out of its parent's layout group, so that its own anchors place it. An existing
// LayoutElement is reused, which keeps sizes already set on it.
void IgnoreLayout(GameObject& go) {
    LayoutElement* e = go.GetComponent<LayoutElement>();
    if (!e) e = &go.AddComponent<LayoutElement>();
    e->SetIgnoreLayout(true);
}

constexpr float kDialogWidth = 440;
constexpr float kListHeight = 220;

// A dialog of the desktop look, hidden, drawn in its place among the screen's other parts.
UiDialog Dialog(const UiBuilder& ui, GameObject& parent, const std::string& name, const std::string& title,
                const std::string& message = "") {
    // The card comes with a title and a message label whatever the texts are; the lines below
    // decide which of them are translated or hidden.
    UiDialog d = ui.AddDialog(parent, title, message);
    d.root->SetName(name);
    if (Canvas* canvas = d.root->GetComponent<Canvas>()) canvas->SetOverrideSorting(false);
    Rt(*d.frame).SetSizeDelta({kDialogWidth, 0});
    // Only an authored title is a translation key. Message Box and Progress Bar pass an empty one
    // and give d.title to their component, which supplies the text.
    if (!title.empty()) Translated(*d.title);
    // The label is switched off rather than removed, so d.message stays valid and BuildMessageBox
    // can switch it on again.
    if (message.empty()) d.message->gameObject().SetActive(false);
    else Translated(*d.message);
    // Dialogs start hidden; BuildPrintService is the one builder that turns its dialog on again.
    d.root->SetActive(false);
    return d;
}

// Puts a child of the dialog's frame just above its button row.
void AboveButtons(const UiDialog& d, GameObject& child) {
    // Taking the button row's index pushes the row down by one. With the row at 2 and a new child
    // at 3, the child ends at 2 and the row at 3. Later calls therefore stack their children
    // downwards in call order. The child must already be in the dialog's frame.
    child.transform().SetSiblingIndex(d.buttons->transform().GetSiblingIndex());
}

// A list of rows made from BuildListRow, in a scrolling box.
ui::ListView& AddList(const UiBuilder& ui, const UiDialog& d, const std::string& name) {
    // The list is created at the end of the frame, below the buttons, and has to be moved up
    // afterwards.
    UiScrollList list = ui.AddScrollList(*d.frame, name);
    UiBuilder::SetSize(*list.root, -1, kListHeight);
    AboveButtons(d, *list.root);
    auto& view = list.root->AddComponent<ui::ListView>();
    view.itemTemplate.SetBuilder(BuildListRow);
    // Rows go under the scrolling content, not the list's root, which stays still and can hold
    // fixed parts such as the picker's "No devices found".
    view.itemParent = &list.content->transform();
    return view;
}

// The label is a translation key. Returning the button lets callers attach the click handler in
// the same statement or keep the button to enable it later.
Button& AddButton(const UiBuilder& ui, const UiDialog& d, const std::string& label, ButtonRole role) {
    return Translated(ui.AddDialogButton(d, label, role));
}

// Both texts belong to the MessageBox component and are set at run time, so neither goes through
// Translated. The message label must be activated here because Dialog hides it when the message is
// empty.
void BuildMessageBox(const UiBuilder& ui, GameObject& parent, OperatingSystem& os) {
    UiDialog d = Dialog(ui, parent, "Message Box", "", "");
    d.message->gameObject().SetActive(true);
    d.message->SetColor(ui.theme().colors.text);
    auto& box = d.root->AddComponent<MessageBox>();
    box.titleText = d.title;
    box.messageText = d.message;
    // The click handlers outlive this function, so they hold a Ref to the component and test it
    // before each call; a click with an empty Ref does nothing. The other builders follow the same
    // pattern.
    Ref<MessageBox> self(&box);
    AddButton(ui, d, "OK", ButtonRole::Primary).onClick.AddListener([self] {
        if (self) self->Ok();
    });
    // The system only gets a pointer; the component itself belongs to the dialog's object under
    // the parent.
    os.messageBox = &box;
}

// The dialog reaches the system through its own pointer and the system reaches the dialog through
// fileDialog, so both links must be set.
void BuildOpenDialog(const UiBuilder& ui, GameObject& parent, OperatingSystem& os) {
    UiDialog d = Dialog(ui, parent, "Open Dialog", "Open File");
    auto& dialog = d.root->AddComponent<OpenDialog>();
    dialog.system = &os;
    dialog.listView = &AddList(ui, d, "Files");
    Ref<OpenDialog> self(&dialog);
    AddButton(ui, d, "Cancel", ButtonRole::Secondary).onClick.AddListener([self] {
        if (self) self->Cancel();
    });
    Button& open = AddButton(ui, d, "Open", ButtonRole::Primary);
    // There is nothing to open before a file is chosen. The button is handed over as selectButton
    // because nothing in this builder enables it again.
    open.SetInteractable(false);
    open.onClick.AddListener([self] {
        if (self) self->Select();
    });
    dialog.selectButton = &open;
    os.fileDialog = &dialog;
}

// Unlike the open dialog there is no list here, just a row with the file name and its extension,
// and the Save button is usable from the start.
void BuildSaveDialog(const UiBuilder& ui, GameObject& parent, OperatingSystem& os) {
    UiDialog d = Dialog(ui, parent, "Save Dialog", "Save File");
    auto& dialog = d.root->AddComponent<SaveDialog>();
    dialog.system = &os;
    Ref<SaveDialog> self(&dialog);
    GameObject& row = ui.AddRow(*d.frame, "Name");
    AboveButtons(d, row);
    InputField& name = ui.AddInputField(row, "File Name");
    // Only the hint is translated, not what the player types. The cast relies on AddInputField
    // using a Text as its placeholder.
    Translated(*static_cast<Text*>(name.placeholder()));
    dialog.fileNameInput = &name;
    // The kind: tapping it moves on to the next one the caller offers.
    Button& kind = ui.AddButton(row, ".pic", ButtonRole::Secondary);
    // The minimum equals the preferred width, so the name field beside it cannot squeeze the
    // button below 90 units.
    UiBuilder::SetSize(kind.gameObject(), 90, -1).SetMinWidth(90);
    kind.onClick.AddListener([self] {
        if (self) self->NextExtension();
    });
    // The label is passed on untranslated, since an extension is not a phrase and changes as the
    // kind is switched; ".pic" is just its first content.
    dialog.extensionText = kind.gameObject().GetComponentInChildren<Text>(true);
    AddButton(ui, d, "Cancel", ButtonRole::Secondary).onClick.AddListener([self] {
        if (self) self->Cancel();
    });
    AddButton(ui, d, "Save", ButtonRole::Primary).onClick.AddListener([self] {
        if (self) self->Save();
    });
    os.saveDialog = &dialog;
}

// Works like the open dialog, with an extra notice for an empty list. The notice and the Select
// button both start off, and the DevicePicker gets pointers to them.
void BuildDevicePicker(const UiBuilder& ui, GameObject& parent, OperatingSystem& os) {
    UiDialog d = Dialog(ui, parent, "Device Picker", "Select Device");
    auto& picker = d.root->AddComponent<DevicePicker>();
    ui::ListView& list = AddList(ui, d, "Devices");
    picker.listView = &list;
    Text& none = Translated(ui.AddLabel(list.gameObject(), "No devices found", TextRole::Muted));
    // The notice covers the whole list box. It has to ignore layout, or a layout group on the list
    // could size and place it like an ordinary entry.
    Rt(none.gameObject()).Stretch();
    IgnoreLayout(none.gameObject());
    none.SetAlignment(TextAnchor::MiddleCenter);
    none.gameObject().SetActive(false);
    picker.noFound = &none.gameObject();
    Ref<DevicePicker> self(&picker);
    AddButton(ui, d, "Cancel", ButtonRole::Secondary).onClick.AddListener([self] {
        if (self) self->Cancel();
    });
    Button& select = AddButton(ui, d, "Select", ButtonRole::Primary);
    select.SetInteractable(false);
    select.onClick.AddListener([self] {
        if (self) self->Select();
    });
    picker.selectButton = &select;
    os.devicePicker = &picker;
}

// The slider serves purely as a display: it takes no input and its handle is hidden. Title,
// slider, fill image and cancel button are all handed to the ProgressBar to update.
void BuildProgressBar(const UiBuilder& ui, GameObject& parent, OperatingSystem& os) {
    UiDialog d = Dialog(ui, parent, "Progress Bar", "");
    auto& bar = d.root->AddComponent<ProgressBar>();
    bar.progressTitle = d.title;
    Slider& slider = ui.AddSlider(*d.frame, 0, 1, 0);
    AboveButtons(d, slider.gameObject());
    slider.SetInteractable(false);
    // The path must match the objects that AddSlider creates; if it is not found, the step is
    // skipped without an error. The same holds for the fill below.
    if (GameObject* handle = slider.gameObject().Find("Handle Slide Area/Handle")) handle->SetActive(false);
    bar.progressSlider = &slider;
    if (GameObject* fill = slider.gameObject().Find("Fill Area/Fill")) bar.progressImage = fill->GetComponent<Image>();
    Ref<ProgressBar> self(&bar);
    Button& cancel = AddButton(ui, d, "Cancel", ButtonRole::Secondary);
    cancel.onClick.AddListener([self] {
        if (self) self->CancelProgress();
    });
    bar.progressButton = &cancel;
    os.progressBar = &bar;
}

// A level of one ink: a coloured bar with its letter.
Slider& AddInk(const UiBuilder& ui, GameObject& parent, const std::string& letter, Color color) {
    // The letter is shown as it is, without translation, and its fixed width of 28 lines up the
    // bars of all inks. A bar starts full, at 1 of 0 to 1, until the PrintService sets a level.
    GameObject& row = ui.AddRow(parent, "Ink " + letter);
    Text& label = ui.AddLabel(row, letter, TextRole::Body);
    UiBuilder::SetSize(label.gameObject(), 28, -1);
    Slider& slider = ui.AddSlider(row, 0, 1, 1);
    slider.SetInteractable(false);
    if (GameObject* handle = slider.gameObject().Find("Handle Slide Area/Handle")) handle->SetActive(false);
    if (GameObject* fill = slider.gameObject().Find("Fill Area/Fill")) fill->GetComponent<Image>()->SetColor(color);
    return slider;
}

}  // namespace

// Makes one detached row, owned by the caller. The lists receive this function as their template
// builder, so a change here shows in the file, device and printer lists alike.
std::unique_ptr<GameObject> BuildListRow() {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    const UiPalette& c = ui.theme().colors;
    auto go = GameObject::Make<RectTransform>("Row");
    go->SetLayer(Layers::kUI);
    UiBuilder::SetSize(*go, -1, m.rowHeight * 0.85f);
    // Invisible, but it gives the button an area that receives touches. The highlight and the
    // label have their raycast target off, so the whole row acts as one target.
    Image& hit = go->AddComponent<Image>();
    hit.SetColor(Color::clear());
    auto& button = go->AddComponent<Button>();
    // The button does not tint itself; the separate highlight image, given to the element as its
    // graphic, marks a row instead.
    button.transition = Selectable::Transition::None;
    auto& row = go->AddComponent<HorizontalLayoutGroup>();
    row.SetPadding({m.padding * 0.75f, m.padding * 0.75f, 0, 0});
    row.SetSpacing(m.spacing);
    row.SetChildAlignment(TextAnchor::MiddleLeft);
    row.SetChildControlSize(true, true);
    row.SetChildForceExpand(false, false);
    auto& element = go->AddComponent<ui::ListViewElement>();
    element.Button = &button;

    // Created before the label so that it is drawn behind the text. It ignores the row's layout
    // group, which would otherwise give it a slot beside the label, and is stretched with an inset
    // of 2 units.
    GameObject* highlight = go->CreateChild<RectTransform>("Highlight");
    highlight->SetLayer(Layers::kUI);
    Rt(*highlight).Stretch(2);
    IgnoreLayout(*highlight);
    Image& mark = highlight->AddComponent<Image>();
    mark.SetSprite(UiSprites::RoundedRect(m.smallRadius));
    mark.SetType(Image::Type::Sliced);
    // The mark is the panel colour moved 22 percent towards the accent, so text in the normal
    // colour stays readable on it.
    mark.SetColor(Color::Lerp(c.panel, c.accent, 0.22f));
    mark.SetRaycastTarget(false);
    element.graphic = &mark;

    Text& text = ui.AddLabel(*go, "", TextRole::Body);
    // Rows show file paths and device names: outside text, never markup.
    text.SetSupportRichText(false);
    text.SetRaycastTarget(false);
    // The label takes the width left in the row, because the group does not force its children to
    // expand.
    UiBuilder::SetFlexible(text.gameObject(), 1, 0);
    element.text = &text;
    return go;
}

// Later siblings are drawn over earlier ones, so the message box, built last, starts above the
// other dialogs.
void BuildDialogs(GameObject& parent, OperatingSystem& os) {
    const UiBuilder ui(UiStyle::Desktop);
    BuildOpenDialog(ui, parent, os);
    BuildSaveDialog(ui, parent, os);
    BuildDevicePicker(ui, parent, os);
    BuildProgressBar(ui, parent, os);
    BuildMessageBox(ui, parent, os);
}

// Returns a holder that the caller owns and must attach to a parent. The PrintService on it
// switches between two pages in one dialog: "General" with the printer choice and "Supply Levels"
// with the inks.
std::unique_ptr<GameObject> BuildPrintService() {
    const UiBuilder ui(UiStyle::Desktop);
    const UiPalette& c = ui.theme().colors;
    // MakeRoot leaves a size delta of kSize, which with anchors on every edge would make the
    // holder 1024 by 768 units larger than its parent; hence the reset to zero.
    auto holder = system_screen::MakeRoot("Print");
    // It fills the popups' layer, not a screen of its own.
    Rt(*holder).SetSizeDelta({0, 0});
    UiDialog d = Dialog(ui, *holder, "Print Dialog", "Print");
    // Dialog returns it hidden, but this one has to show as soon as the holder is attached.
    d.root->SetActive(true);
    // Wider than the other dialogs' 440, to fit the preview and the printer list side by side.
    Rt(*d.frame).SetSizeDelta({520, 0});
    // On the holder, which the dialog destroys when it is done.
    auto& print = holder->AddComponent<PrintService>();
    Ref<PrintService> self(&print);

    // The printer choice: preview, printers, grey or colour, copies.
    GameObject& general = ui.AddColumn(*d.frame, "General");
    AboveButtons(d, general);
    print.general = &general;
    GameObject& top = ui.AddRow(general, "Top");
    GameObject& previews = ui.AddPanel(top, "Preview");
    UiBuilder::SetSize(previews, 136, 136);
    // Makes two pictures stretched over the same area, "Color" first and "Grayscale" above it. The
    // conditional at the end of the body selects which PrintService field receives the picture.
    for (bool grey : {false, true}) {
        GameObject* image = previews.CreateChild<RectTransform>(grey ? "Grayscale" : "Color");
        image->SetLayer(Layers::kUI);
        Rt(*image).Stretch(4);
        Image& picture = image->AddComponent<Image>();
        picture.SetPreserveAspect(true);
        picture.SetRaycastTarget(false);
        (grey ? print.grayscaleImage : print.colorImage) = &picture;
    }
    GameObject& printers = ui.AddColumn(top, "Printers");
    UiBuilder::SetFlexible(printers, 1, 0);
    UiScrollList list = ui.AddScrollList(printers, "Printer List");
    UiBuilder::SetSize(*list.root, -1, 136);
    // Set up as in AddList, which cannot be used here because it puts the list straight into the
    // dialog's frame. The height of 136 matches the preview.
    auto& view = list.root->AddComponent<ui::ListView>();
    view.itemTemplate.SetBuilder(BuildListRow);
    view.itemParent = &list.content->transform();
    print.printerListView = &view;

    // Starts empty and is not translated here; the PrintService supplies any warning.
    Text& alert = ui.AddLabel(general, "", TextRole::Small);
    alert.SetColor(c.danger);
    print.alertText = &alert;

    GameObject& options = ui.AddRow(general, "Options");
    Toggle& grey = ui.AddToggle(options, "Grayscale", false);
    if (Text* label = grey.gameObject().GetComponentInChildren<Text>(true)) Translated(*label);
    // Added after the toggle has its initial false, so building the dialog does not call
    // SetGrayscale.
    grey.onValueChanged.AddListener([self](bool on) {
        if (self) self->SetGrayscale(on);
    });
    ui.AddSpacer(options);
    Translated(ui.AddLabel(options, "Copies", TextRole::Body));
    ui.AddIconButton(options, UiIcon::Minus, ButtonRole::Secondary).onClick.AddListener([self] {
        if (self) self->DecreasePaper();
    });
    Text& copies = ui.AddLabel(options, "1", TextRole::Body);
    copies.SetAlignment(TextAnchor::MiddleCenter);
    // A fixed width keeps the minus and plus buttons in place when the count goes from 9 to 10.
    UiBuilder::SetSize(copies.gameObject(), 40, -1);
    print.copiesText = &copies;
    ui.AddIconButton(options, UiIcon::Plus, ButtonRole::Secondary).onClick.AddListener([self] {
        if (self) self->IncreasePaper();
    });

    // The chosen printer's inks.
    GameObject& supply = ui.AddColumn(*d.frame, "Supply Levels");
    AboveButtons(d, supply);
    print.supplyLevels = &supply;
    print.inkY = &AddInk(ui, supply, "Y", Color(1, 0.9f, 0.1f));
    print.inkM = &AddInk(ui, supply, "M", Color(0.92f, 0.1f, 0.55f));
    print.inkC = &AddInk(ui, supply, "C", Color(0.1f, 0.75f, 0.95f));
    print.inkK = &AddInk(ui, supply, "K", Color(0.1f, 0.1f, 0.1f));
    // This button sits on the page itself, not in the dialog's button row, so it appears and
    // disappears with the inks.
    Translated(ui.AddButton(supply, "Back", ButtonRole::Secondary)).onClick.AddListener([self] {
        if (self) self->Back();
    });
    // The dialog opens on the "General" page.
    supply.SetActive(false);

    Button& ink = AddButton(ui, d, "Ink Levels", ButtonRole::Secondary);
    // Like Print below, this starts disabled and is handed to the PrintService, which decides when
    // it can be used.
    ink.SetInteractable(false);
    ink.onClick.AddListener([self] {
        if (self) self->ViewSupply();
    });
    print.supplyButton = &ink;
    AddButton(ui, d, "Cancel", ButtonRole::Secondary).onClick.AddListener([self] {
        if (self) self->Cancel();
    });
    Button& go = AddButton(ui, d, "Print", ButtonRole::Primary);
    go.SetInteractable(false);
    go.onClick.AddListener([self] {
        if (self) self->Print();
    });
    print.printButton = &go;
    return holder;
}

}  // namespace qx::content::desktop_screen
