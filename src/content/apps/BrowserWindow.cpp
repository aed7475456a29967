/*
 * Builds the desktop browser's window and registers its builder with AppWindows. BuildBrowser puts
 * the Browser component on the window's root, stacks an address bar over a content area, and hands
 * the component pointers to the parts it works with: the field, the content area, the home page,
 * the tile grid and the loading notice. MakeTile goes to the component as a template, so no tile
 * is made while the window is built. Input travels the other way, from the buttons and the address
 * field back into Browser.
 */
#include "component/software/Browser.h"
#include "content/apps/AppWindows.h"
#include "content/apps/PictureWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/apps/Websites.h"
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

namespace qx::content {

using namespace qx::platform;
using component::software::Browser;
using tool_window::Child;
using tool_window::Translated;

namespace {

// Also the cell size of the home page's grid; the name's width in MakeTile is derived from it, so
// tile and cell change together.
constexpr Vector2 kTileSize{132, 120};
constexpr float kTileIcon = 56;

RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// A tile of the home page: the site's icon (first child) over its name (second), the whole a button.
std::unique_ptr<GameObject> MakeTile() {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto tile = GameObject::Make<RectTransform>("Tile");
    tile->SetLayer(Layers::kUI);
    Image& back = tile->AddComponent<Image>();
    back.SetSprite(UiSprites::RoundedRect(m.radius));
    back.SetType(Image::Type::Sliced);
    auto& button = tile->AddComponent<Button>();
    button.colors = ui.theme().Shades(ui.theme().colors.panelRaised);
    button.SetTargetGraphic(&back);

    GameObject& icon = Child(*tile, "Icon");
    // Hung from the top edge by its centre: with a padding of 16 the centre lies 12 + 28 = 40
    // down, so the icon covers 12 to 68 and the name, 76 to 108, clears it by 8.
    Rt(icon).Place({0.5f, 1}, {kTileIcon, kTileIcon}, {0, -(m.padding * 0.75f + kTileIcon * 0.5f)});
    icon.AddComponent<Image>().SetRaycastTarget(false);
    GameObject& name = Child(*tile, "Name");
    Rt(name).Place({0.5f, 0}, {kTileSize.x - m.spacing, 32}, {0, m.padding * 0.75f + 16});
    Text& text = name.AddComponent<Text>();
    text.SetFontSize(m.smallSize);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(ui.theme().colors.text);
    text.SetRaycastTarget(false);
    return tile;
}

component::software::App& BuildBrowser(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto& browser = parts.root->AddComponent<Browser>();
    browser.websites = Websites::Sites();
    browser.quickAccessTemplate.SetBuilder(MakeTile);
    // The listeners keep this Ref and test it before use; a plain reference would dangle once the
    // component is destroyed.
    Ref<Browser> self(&browser);

    GameObject& body = *parts.content;
    auto& column = body.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(m.spacing);
    column.SetChildControlSize(true, true);
    column.SetChildForceExpand(true, false);

    GameObject& bar = ui.AddRow(body, "Address Bar");
    UiBuilder::SetSize(bar, -1, m.fieldHeight);
    Translated(ui.AddButton(bar, "Home page", ButtonRole::Secondary)).onClick.AddListener([self] {
        if (self) self->Home();
    });
    InputField& address = ui.AddInputField(bar, "Search or type an address");
    // The placeholder need not be a Text; the cast gives null for another kind, which is then left
    // untranslated.
    if (auto* hint = dynamic_cast<Text*>(address.placeholder())) Translated(*hint);
    UiBuilder::SetFlexible(address.gameObject(), 1, 0);
    // The submitted text is ignored: Enter and the Go button both run Search, and the browser has
    // the field itself through addressBar.
    address.onSubmit.AddListener([self](const std::string&) {
        if (self) self->Search();
    });
    browser.addressBar = &address;
    Translated(ui.AddButton(bar, "Go", ButtonRole::Primary)).onClick.AddListener([self] {
        if (self) self->Search();
    });

    GameObject& content = Child(body, "Content");
    UiBuilder::SetFlexible(content, 1, 1);
    Image& blank = content.AddComponent<Image>();
    blank.SetColor(Color::white());
    // Clips whatever is placed under the content area to its rectangle.
    content.AddComponent<RectMask2D>();
    browser.content = &content.transform();

    GameObject& home = Child(content, "Home");
    Rt(home).Stretch(m.padding);
    GameObject& tiles = Child(home, "Tiles");
    Rt(tiles).Stretch();
    auto& grid = tiles.AddComponent<GridLayoutGroup>();
    grid.SetCellSize(kTileSize);
    grid.SetSpacing({m.padding, m.padding});
    browser.quickAccessParent = &tiles.transform();
    browser.home = &home;

    // Added after Home, so as the later sibling it is drawn over the home page when it is active.
    GameObject& loading = Child(content, "Loading");
    Rt(loading).Stretch();
    Text& wait = Translated(ui.AddLabel(loading, "Loading...", TextRole::Heading));
    Rt(wait.gameObject()).Stretch();
    wait.SetAlignment(TextAnchor::MiddleCenter);
    wait.SetColor(ui.theme().colors.textMuted);
    loading.SetActive(false);
    browser.loading = &loading;
    return browser;
}

}  // namespace

void RegisterBrowserWindow() { AppWindows::RegisterBuilder("Browser", BuildBrowser); }

}  // namespace qx::content
