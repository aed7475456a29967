/*
 * Builds the window that installs and uninstalls apps: a scrolling catalogue over a row with two
 * buttons. BuildDownloader puts the Downloader component on the window's root, fills its catalogue
 * with the names of the available apps, and gives it the list's parent and both buttons.
 * MakeAppBlock is the template for a row of that list and adds no listener to the row's button.
 * The Install and Uninstall buttons carry no app name, so what they act on is up to the state
 * Downloader keeps.
 */
#include "component/software/Downloader.h"
#include "content/apps/AppWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/ui/UiBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;
using component::software::Downloader;
using tool_window::Child;
using tool_window::Translated;

namespace {

constexpr float kRowHeight = 48;
constexpr float kIconSize = 36;

RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// A row of the catalogue: the installed marker (first, as the downloader expects), the app's
// icon, and its name, which is the button that selects the row.
std::unique_ptr<GameObject> MakeAppBlock() {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    const UiPalette& c = ui.theme().colors;
    auto row = GameObject::Make<RectTransform>("App Block");
    row->SetLayer(Layers::kUI);
    auto& size = row->AddComponent<LayoutElement>();
    size.SetMinHeight(kRowHeight);
    size.SetPreferredHeight(kRowHeight);

    // Created before the icon and the name, and so the first child even while it is hidden.
    // Another child added above it would shift all three.
    GameObject& marker = Child(*row, "Installed");
    Rt(marker).Place({1, 0.5f}, {24, 24}, {-(m.padding + 12), 0});
    Image& check = marker.AddComponent<Image>();
    check.SetSprite(UiSprites::Icon(UiIcon::Check));
    check.SetColor(c.success);
    check.SetRaycastTarget(false);
    marker.SetActive(false);

    GameObject& icon = Child(*row, "Icon");
    Rt(icon).Place({0, 0.5f}, {kIconSize, kIconSize}, {m.padding * 0.5f + kIconSize * 0.5f, 0});
    icon.AddComponent<Image>().SetRaycastTarget(false);

    GameObject& name = Child(*row, "Name");
    RectTransform& nameRect = Rt(name);
    nameRect.Stretch();
    // With a padding of 16 and a spacing of 8, the icon covers 8 to 44 and the name starts at 60.
    // On the right, 32 beyond the padding holds the 24 wide marker and a gap of 8.
    nameRect.SetOffsetMin({m.padding + kIconSize + m.spacing, 0});
    nameRect.SetOffsetMax({-(m.padding + 32), 0});
    Text& text = name.AddComponent<Text>();
    text.SetFontSize(m.bodySize);
    text.SetAlignment(TextAnchor::MiddleLeft);
    text.SetColor(Downloader::kTextColor);
    auto& button = name.AddComponent<Button>();
    // The name's colour says which row is chosen: the button only shades it while pressed.
    button.colors = ui.theme().Shades(Color::white());
    // The text is both what is shaded and what takes the pointer, so a row is chosen by its name's
    // rectangle and not by the icon or the marker.
    button.SetTargetGraphic(&text);
    return row;
}

component::software::App& BuildDownloader(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto& downloader = parts.root->AddComponent<Downloader>();
    downloader.appTemplate.SetBuilder(MakeAppBlock);
    // Read once, while the window is built: an entry that is added or becomes available later is
    // not in this window's catalogue.
    for (const AppEntry& app : AppWindows::Entries()) {
        if (app.available) downloader.catalogue.push_back(app.appName);
    }
    // Held by the listeners in place of a reference, and tested at each click in case the
    // component is gone.
    Ref<Downloader> self(&downloader);

    GameObject& body = *parts.content;
    auto& column = body.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(m.spacing);
    column.SetChildControlSize(true, true);
    column.SetChildForceExpand(true, false);

    UiScrollList list = ui.AddScrollList(body, "Apps");
    UiBuilder::SetFlexible(*list.root, 1, 1);
    downloader.appParent = &list.content->transform();

    GameObject& buttons = ui.AddRow(body, "Buttons");
    UiBuilder::SetSize(buttons, -1, m.buttonHeight);
    buttons.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleRight);
    // Fills the spare width, so the two buttons stay at the right, Uninstall before Install.
    ui.AddSpacer(buttons);
    Button& uninstall = Translated(ui.AddButton(buttons, "Uninstall", ButtonRole::Danger));
    uninstall.onClick.AddListener([self] {
        if (self) self->Uninstall();
    });
    Button& install = Translated(ui.AddButton(buttons, "Install", ButtonRole::Primary));
    install.onClick.AddListener([self] {
        if (self) self->Install();
    });
    // Both buttons also go to the component, which can then change them as the selection changes.
    downloader.installButton = &install;
    downloader.uninstallButton = &uninstall;
    return downloader;
}

}  // namespace

void RegisterDownloaderWindow() { AppWindows::RegisterBuilder("Downloader", BuildDownloader); }

}  // namespace qx::content
