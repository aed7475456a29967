/*
 * Builds the setup window and connects it to the Installer component. The steps are columns
 * stacked in the same content area, with the welcome step the one left active; the component
 * receives their roots, the drive list, the progress bar and the app templates. "Next" calls
 * Information() and "Install" calls Install(), so moving between steps is the component's work and
 * not done here.
 */
#include <memory>

#include "component/software/os/Installer.h"
#include "content/apps/AppWindows.h"
#include "content/os/SystemScreens.h"
#include "content/ui/UiBuilder.h"
#include "frame/Localization.h"
#include "frame/LocalizationText.h"
#include "platform/core/Format.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/Conversion.h"
#include "ui/ListView.h"

// The installer's three steps, one at a time in one setup window on the desktop look.

namespace qx::content {

using namespace qx::platform;
using component::software::os::Installer;
using frame::Localization;
using namespace system_screen;

namespace {

// The apps whose program files every new system drive gets.
constexpr const char* kPreinstalled[] = {"Terminal", "FileManager", "TextEditor", "Downloader"};

// Unchecked cast: the object must carry a RectTransform.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

Text& Translated(Text& text) {
    text.gameObject().AddComponent<frame::LocalizationText>().text = &text;
    return text;
}

// Gives every Text under the button its own LocalizationText, inactive ones included.
Button& TranslatedButton(Button& button) {
    for (Text* t : button.gameObject().GetComponentsInChildren<Text>(true)) Translated(*t);
    return button;
}

// One step: a column filling the window's body, with its buttons along the bottom right.
struct Step {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* buttons = nullptr;
};

// Stacks a heading 40 high, a body that takes the height left over, and a button row one button
// high. Callers fill body and buttons and use root to show or hide the step; the pointers in the
// result own nothing.
Step AddStep(const UiBuilder& ui, GameObject& parent, const std::string& name, const std::string& heading) {
    const UiMetrics& m = ui.theme().metrics;
    Step step;
    GameObject& root = ui.AddColumn(parent, name, m.spacing * 1.5f);
    // Every step stretches over the same parent, so two active steps would overlap. The caller has
    // to deactivate those that should not show yet.
    Rt(root).Stretch();
    root.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    step.root = &root;
    Text& title = Translated(ui.AddLabel(root, heading, TextRole::Heading));
    UiBuilder::SetSize(title.gameObject(), -1, 40);
    GameObject& body = ui.AddColumn(root, "Body", m.spacing);
    UiBuilder::SetFlexible(body, 1, 1);
    body.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    step.body = &body;
    GameObject& buttons = ui.AddRow(root, "Buttons", m.spacing);
    buttons.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleRight);
    UiBuilder::SetSize(buttons, -1, m.buttonHeight);
    step.buttons = &buttons;
    return step;
}

// The height is given by the caller and not measured from the text, so a longer sentence or
// translation may need a larger value. The width is left to the layout.
Text& AddText(const UiBuilder& ui, GameObject& parent, const std::string& text, TextRole role, float height) {
    Text& label = ui.AddLabel(parent, text, role);
    UiBuilder::SetSize(label.gameObject(), -1, height);
    label.SetAlignment(TextAnchor::UpperLeft);
    return label;
}

// Builder for the drive list's rows. It is called without arguments, so it makes a UiBuilder of
// its own in the same style.
std::unique_ptr<GameObject> MakeDriveRow() {
    const UiBuilder ui(UiStyle::Desktop);
    const UiPalette& c = ui.theme().colors;
    auto row = ui.MakeListViewRow("Drive", Color::Lerp(c.panel, c.accent, 0.25f));
    // The result of Find is dereferenced unchecked, so this relies on MakeListViewRow naming its
    // label "Text".
    Rt(*row->Find("Text")).SetOffsetMin({ui.theme().metrics.padding, 0});
    return row;
}

// A bar that shows the progress and takes no touches.
Slider& AddProgress(const UiBuilder& ui, GameObject& parent) {
    const UiPalette& c = ui.theme().colors;
    GameObject& go = Child(parent, "Progress");
    UiBuilder::SetSize(go, -1, 18);
    Image& track = go.AddComponent<Image>();
    // A radius of 9 is half the bar's height of 18, which makes the ends full half circles. Change
    // the two together.
    track.SetSprite(UiSprites::RoundedRect(9));
    track.SetType(Image::Type::Sliced);
    track.SetColor(c.border);
    GameObject& area = Child(go, "Fill Area");
    Rt(area).Stretch();
    GameObject& fill = Child(area, "Fill");
    // Both x anchors are at 0 and the size delta is 0, so the fill has no width until the slider,
    // which gets it as its fill rect, widens it.
    Rt(fill).SetAnchors({0, 0}, {0, 1});
    Rt(fill).SetSizeDelta({0, 0});
    Image& fillImage = fill.AddComponent<Image>();
    fillImage.SetSprite(UiSprites::RoundedRect(9));
    fillImage.SetType(Image::Type::Sliced);
    fillImage.SetColor(c.accent);
    auto& slider = go.AddComponent<Slider>();
    slider.SetFillRect(&Rt(fill));
    slider.SetInteractable(false);
    // With interaction off, a colour transition would tint the bar with the disabled shade;
    // without a transition it keeps its own colours.
    slider.transition = Selectable::Transition::None;
    return slider;
}

}  // namespace

std::unique_ptr<GameObject> BuildInstallerScreen() {
    const UiBuilder ui(UiStyle::Desktop);
    const UiPalette& c = ui.theme().colors;
    auto root = MakeRoot("Installer");
    auto& installer = root->AddComponent<Installer>();
    Backdrop(*root, Color::Lerp(c.background, c.accent, 0.7f));

    Text& brand = ui.AddLabel(*root, "QXOS 1.1", TextRole::Title);
    brand.SetColor(Color::white());
    // The offset is to the label's centre: 40 + 200 across and 30 + 30 down, so it spans 40 to 440
    // from the left and 30 to 90 from the top.
    Rt(brand.gameObject()).Place({0, 1}, {400, 60}, {40 + 200, -30 - 30});
    brand.SetAlignment(TextAnchor::MiddleLeft);

    UiWindow window = ui.AddWindow(*root, "QXOS 1.1 Setup", {720, 480}, false);
    Rt(*window.root).Place({0.5f, 0.5f}, {720, 480}, {0, -20});
    Translated(*window.title);
    GameObject& content = *window.content;

    Step welcome = AddStep(ui, content, "Welcome", "Welcome to QXOS 1.1");
    Translated(AddText(ui, *welcome.body, "This assistant installs QXOS 1.1 on a drive of this computer.", TextRole::Body, 56));
    Translated(AddText(ui, *welcome.body, "Everything on the chosen drive will be erased.", TextRole::Muted, 30));
    // The listeners capture this Ref and test it before use, so a click that comes after the
    // component is gone does nothing.
    Ref<Installer> self(&installer);
    TranslatedButton(ui.AddButton(*welcome.buttons, "Next")).onClick.AddListener([self] {
        if (self) self->Information();
    });

    Step information = AddStep(ui, content, "Drive Choice", "Choose a drive");
    // Not passed through Translated, because the sentence must be looked up while it still holds
    // {0} and filled in afterwards. Language and minimumSpace are therefore read once, while the
    // screen is built; nothing here updates the label later.
    Text& need = AddText(ui, *information.body,
                         Format(Localization::GetText("The drive must hold more than {0}. Its files will be erased."),
                                save_management::Conversion::Size(installer.minimumSpace)),
                         TextRole::Muted, 30);
    need.SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    UiScrollList drives = ui.AddScrollList(*information.body, "Drives");
    UiBuilder::SetFlexible(*drives.root, 1, 1);
    // Asks for a height of 200, while the flexible weight lets the list grow into what the body
    // has left.
    UiBuilder::SetSize(*drives.root, -1, 200);
    auto& list = drives.root->AddComponent<ui::ListView>();
    list.itemTemplate.SetBuilder(MakeDriveRow);
    list.itemParent = &drives.content->transform();
    installer.storageListView = &list;
    Button& install = TranslatedButton(ui.AddButton(*information.buttons, "Install"));
    install.onClick.AddListener([self] {
        if (self) self->Install();
    });
    installer.informationNextButton = &install;
    // Would lie over the welcome step if it stayed active; the installation step is switched off
    // for the same reason.
    information.root->SetActive(false);

    Step progress = AddStep(ui, content, "Installation", "Installing QXOS 1.1");
    Translated(AddText(ui, *progress.body, "Please wait. The computer restarts when the installation is complete.", TextRole::Body, 56));
    installer.installProgress = &AddProgress(ui, *progress.body);
    progress.root->SetActive(false);

    installer.welcome = welcome.root;
    installer.information = information.root;
    installer.installation = progress.root;
    // Each name completes a resource path. An app that does not load is skipped, so
    // preinstalledApps can be shorter than kPreinstalled and the two must not be matched by index.
    for (const char* name : kPreinstalled) {
        const Template* app = Resources::Load(std::string(AppWindows::kFolder) + name);
        if (app) installer.preinstalledApps.push_back(app);
    }
    return root;
}

}  // namespace qx::content
