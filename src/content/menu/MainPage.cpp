/*
 * Builds the first screen of the menu: a column with the title and buttons, a tutorial prompt at
 * the lower right and the version at the upper right. The navigation buttons carry the name of the
 * page they open, while the tutorial and quit buttons call MainMenu directly. The title and the
 * prompt are also stored in MainMenu, so context.mainMenu must be set before the call.
 */
#include "content/menu/MenuPages.h"
#include "content/menu/MenuScene.h"
#include "frame/MainMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content::menu {

using namespace qx::platform;

namespace {
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }
}  // namespace

void AddMainPage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    const UiMetrics& m = ui.theme().metrics;
    frame::MainMenu& mainMenu = *context.mainMenu;
    GameObject& page = AddPage(context, "Main");

    GameObject& column = ui.AddColumn(page, "Column", m.spacing * 0.8f);
    // The position is that of the centre, so half the width is added to the margin: 100 + 180 =
    // 280 puts the left edge of the 360 wide column at 100.
    Rt(column).Place({0, 0.5f}, {360, 700}, {100 + 180, 0});
    column.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    Text& title = ui.AddLabel(column, mainMenu.gameName, TextRole::Title);
    title.SetFontSize(64);
    UiBuilder::SetSize(title.gameObject(), -1, 84);
    mainMenu.title = &title;
    AddMenuLabel(ui, column, "Build it. Boot it. Break it.", TextRole::Muted);
    UiBuilder::SetSize(AddChild(column, "Gap"), -1, m.spacing * 1.5f);

    // The second string has to match the name a page was given in AddPage; the first is the label
    // and its translation key.
    AddNavigateButton(ui, column, "Continue", "Files", ButtonRole::Primary);
    AddNavigateButton(ui, column, "New Room", "NewRoom");
    AddNavigateButton(ui, column, "Examples", "Examples");
    // The listeners hold a Ref and test it at the click instead of keeping the bare reference to
    // MainMenu.
    Ref<frame::MainMenu> menu(&mainMenu);
    AddMenuButton(ui, column, "Tutorial").onClick.AddListener([menu] {
        if (menu) menu->Tutorial();
    });
    AddNavigateButton(ui, column, "Gallery", "Gallery");
    AddNavigateButton(ui, column, "Achievements", "Achievements");
    AddNavigateButton(ui, column, "Settings", "Settings");
    AddNavigateButton(ui, column, "About", "About");
    AddMenuButton(ui, column, "Quit", ButtonRole::Danger).onClick.AddListener([menu] {
        if (menu) menu->Exit();
    });

    // The prompt to try the tutorial, shown until the player has opened this version of it.
    GameObject& guide = ui.AddPanel(page, "Tutorial Prompt", true);
    // Measured from the lower right corner: the centre at x = -60 - 210 = -270 leaves 60 free on
    // the right, and y = 60 + 115 = 175 leaves 60 free below.
    Rt(guide).Place({1, 0}, {420, 230}, {-60 - 210, 60 + 115});
    GameObject& guideColumn = ui.AddColumn(guide, "Column", m.spacing, m.padding);
    Rt(guideColumn).Stretch();
    AddMenuLabel(ui, guideColumn, "New here?", TextRole::Heading);
    Text& hint = AddMenuLabel(ui, guideColumn, "The tutorial shows you how to build and start your first computer.", TextRole::Muted);
    UiBuilder::SetSize(hint.gameObject(), -1, 52);
    AddMenuButton(ui, guideColumn, "Start Tutorial", ButtonRole::Primary).onClick.AddListener([menu] {
        if (menu) menu->Tutorial();
    });
    mainMenu.guideToTutorial = &guide;

    Text& version = ui.AddLabel(page, std::string("v") + VEXLOR_VERSION, TextRole::Small);
    Rt(version.gameObject()).Place({1, 1}, {200, 30}, {-20 - 100, -20 - 15});
    version.SetAlignment(TextAnchor::MiddleRight);
}

}  // namespace qx::content::menu
