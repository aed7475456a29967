/*
 * Builds the file manager's window and ties it to the key "FileManager". The builder adds the
 * component to the window's root, lays the widgets out under the content object and stores their
 * addresses in the component's fields. List rows are not made here: the component receives two
 * templates whose builder calls MakeRow. Input runs the other way, from a widget's listener
 * through a Ref to a method of the component, and a listener does nothing once that Ref tests
 * false.
 */
#include "component/software/FileManager.h"
#include "content/apps/AppWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/os/SystemSprites.h"
#include "content/ui/UiBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace qx::content {

using namespace qx::platform;
using component::software::FileManager;
using tool_window::Child;
using tool_window::Translated;

namespace {

constexpr float kRowHeight = 34;
constexpr float kDriveWidth = 220;
constexpr Color kDriveColor{0.45f, 0.5f, 0.6f, 1};

// The cast is unchecked, so the object has to carry a RectTransform, as the rows made below do;
// with another transform type the result would be undefined behaviour.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// A row of either list: a button on a background image, an optional icon, and a label.
std::unique_ptr<GameObject> MakeRow(const char* name, bool drive) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto row = GameObject::Make<RectTransform>(name);
    row->SetLayer(Layers::kUI);
    auto& size = row->AddComponent<LayoutElement>();
    // Minimum and preferred height are the same, so a row asks for its full height even when its
    // list is short of room.
    size.SetMinHeight(kRowHeight);
    size.SetPreferredHeight(kRowHeight);
    Image& background = row->AddComponent<Image>();
    // The background starts fully transparent but remains a raycast target, unlike the icon and
    // the label, so the pointer hits the row itself across its whole width.
    background.SetColor(Color(0, 0, 0, 0));
    auto& button = row->AddComponent<Button>();
    // The row's colour says what is chosen: the button only shades its label while pressed.
    button.colors = ui.theme().Shades(Color::white());
    // Running left edge of the row's content. With a padding of 16 it starts at 8, the 24-wide
    // icon is centred at 20 and covers 8 to 32, and the label then begins at 38; without an icon
    // the label begins at 8.
    float left = m.padding * 0.5f;
    if (drive) {
        GameObject& icon = Child(*row, "Icon");
        Rt(icon).Place({0, 0.5f}, {24, 24}, {left + 12, 0});
        Image& image = icon.AddComponent<Image>();
        image.SetSprite(SystemSprites::AppIcon(SystemSprites::Glyph::Disk, kDriveColor));
        image.SetRaycastTarget(false);
        left += 30;
    }
    GameObject& label = Child(*row, "Text");
    Rt(label).Stretch();
    Rt(label).SetOffsetMin({left, 0});
    Rt(label).SetOffsetMax({-m.padding * 0.5f, 0});
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(m.bodySize);
    text.SetAlignment(TextAnchor::MiddleLeft);
    text.SetColor(FileManager::kVisibleColor);
    // Names come from the player and from files: shown as written, never as markup.
    text.SetSupportRichText(false);
    text.SetRaycastTarget(false);
    // The graphic the button tints: the background for a drive, the label for a file. The cast
    // gives both branches one pointer type, which the conditional operator needs.
    button.SetTargetGraphic(drive ? &background : static_cast<Graphic*>(&text));
    // Replaces the white-based shades set earlier, which therefore last only on file rows.
    if (drive) button.colors = ui.theme().Button(ButtonRole::Flat);
    return row;
}

// Makes a translated button that calls the given member function. The listener keeps its own
// copies of the Ref and the member pointer, so it relies on nothing local to this call.
Button& Action(const UiBuilder& ui, GameObject& parent, const char* label, ButtonRole role, Ref<FileManager> self,
               void (FileManager::*action)()) {
    Button& button = Translated(ui.AddButton(parent, label, role));
    button.onClick.AddListener([self, action] {
        if (self) (self.get()->*action)();
    });
    return button;
}

component::software::App& BuildFileManager(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto& manager = parts.root->AddComponent<FileManager>();
    // Each builder hands over a unique_ptr, so whoever asks the template for a row owns it. The
    // lambdas capture nothing and may outlive this function.
    manager.storageTemplate.SetBuilder([] { return MakeRow("Drive Row", true); });
    manager.fileTemplate.SetBuilder([] { return MakeRow("File Row", false); });
    // A quarter of the way from white to the accent: an accent channel of 0.2 comes out as 0.8,
    // light enough to tint a selected row.
    manager.selectedColor = Color::Lerp(Color::white(), ui.theme().colors.accent, 0.25f);
    Ref<FileManager> self(&manager);

    GameObject& body = *parts.content;
    auto& column = body.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(m.spacing);
    column.SetChildControlSize(true, true);
    // Children are stretched in width but not in height, so each needs a height of its own; the
    // lists take what is left through their flexible height.
    column.SetChildForceExpand(true, false);

    GameObject& lists = ui.AddRow(body, "Lists");
    UiBuilder::SetFlexible(lists, 1, 1);
    // The other way round from the column: full height for both lists, but no forced width, or the
    // drive list would grow beyond its fixed width.
    lists.GetComponent<HorizontalLayoutGroup>()->SetChildForceExpand(false, true);
    UiScrollList drives = ui.AddScrollList(lists, "Drives");
    UiBuilder::SetSize(*drives.root, kDriveWidth, -1);
    drives.root->GetComponent<LayoutElement>()->SetMinWidth(kDriveWidth);
    manager.storageParent = &drives.content->transform();
    UiScrollList files = ui.AddScrollList(lists, "Files");
    UiBuilder::SetFlexible(*files.root, 1, 1);
    manager.fileParent = &files.content->transform();

    InputField& name = ui.AddInputField(body, "File Name");
    // The cast yields null both for a missing placeholder and for one that is not a Text, and
    // either way translation is skipped.
    if (auto* hint = dynamic_cast<Text*>(name.placeholder())) Translated(*hint);
    if (Text* typed = name.textComponent()) typed->SetSupportRichText(false);
    UiBuilder::SetSize(name.gameObject(), -1, m.fieldHeight);
    // The edited text is not passed on, as ApplyRename takes no argument; the component is given
    // the field itself just below.
    name.onEndEdit.AddListener([self](const std::string&) {
        if (self) self->ApplyRename();
    });
    manager.fileNameInput = &name;

    GameObject& buttons = ui.AddRow(body, "Buttons");
    UiBuilder::SetSize(buttons, -1, m.buttonHeight);
    buttons.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
    manager.cutButton = &Action(ui, buttons, "Cut", ButtonRole::Secondary, self, &FileManager::Cut);
    manager.copyButton = &Action(ui, buttons, "Copy", ButtonRole::Secondary, self, &FileManager::Copy);
    manager.pasteButton = &Action(ui, buttons, "Paste", ButtonRole::Secondary, self, &FileManager::Paste);
    manager.renameButton = &Action(ui, buttons, "Rename", ButtonRole::Secondary, self, &FileManager::Rename);
    manager.deleteButton = &Action(ui, buttons, "Delete", ButtonRole::Danger, self, &FileManager::Delete);
    ui.AddSpacer(buttons);
    Toggle& hidden = ui.AddToggle(buttons, "Hidden");
    // Passing true includes inactive children, so a label that is switched off at this moment is
    // translated too.
    for (Text* t : hidden.gameObject().GetComponentsInChildren<Text>(true)) Translated(*t);
    hidden.onValueChanged.AddListener([self](bool on) {
        if (self) self->OnValueChangedHidden(on);
    });
    manager.hiddenToggle = &hidden;
    return manager;
}

}  // namespace

void RegisterFileManagerWindow() { AppWindows::RegisterBuilder("FileManager", BuildFileManager); }

}  // namespace qx::content
