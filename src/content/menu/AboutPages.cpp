/*
 * Builds two menu pages whose changing texts belong to a component on the page. Each function adds
 * a page and its frame, fills the body with labels, and then stores the addresses of the empty
 * ones in the AboutMenu or AchievementsMenu it adds. Titles and headings get their text here,
 * while the other labels are reached through those pointers.
 */
#include "content/menu/MenuPages.h"
#include "frame/AboutMenu.h"
#include "frame/AchievementsMenu.h"
#include "frame/MainMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace qx::content::menu {

using namespace qx::platform;

void AddAboutPage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    GameObject& page = AddPage(context, "About");
    GameObject& body = AddPageFrame(context, page, "About");
    // Reads mainMenu without a check, so the context must have it set before this page is added.
    Text& title = ui.AddLabel(body, frame::MainMenu::TitleText(context.mainMenu->gameName, false), TextRole::Title);
    UiBuilder::SetSize(title.gameObject(), -1, 64);
    // Each call appends a fixed-height row to the body, so the order of the calls below is the
    // order on the page.
    auto line = [&](TextRole role, float height) -> Text& {
        Text& text = ui.AddLabel(body, "", role);
        UiBuilder::SetSize(text.gameObject(), -1, height);
        return text;
    };
    auto& about = page.AddComponent<frame::AboutMenu>();
    about.version = &line(TextRole::Body, 56);
    about.score = &line(TextRole::Body, 32);
    about.creatorText = &line(TextRole::Body, 32);
    about.bitcoinText = &line(TextRole::Body, 32);
}

void AddAchievementsPage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    const UiMetrics& m = ui.theme().metrics;
    GameObject& page = AddPage(context, "Achievements");
    GameObject& body = AddPageFrame(context, page, "Achievements");
    GameObject& columns = ui.AddRow(body, "Columns", m.spacing * 4);
    columns.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::UpperLeft);
    UiBuilder::SetFlexible(columns, 1, 1);
    // Both columns get the same flexible weight, so neither is favoured when the row shares out
    // its spare width. The returned text sits under the heading and takes the height left over.
    auto column = [&](const std::string& heading) -> Text& {
        GameObject& c = ui.AddColumn(columns, heading);
        UiBuilder::SetFlexible(c, 1, 1);
        c.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
        AddMenuLabel(ui, c, heading, TextRole::Heading);
        Text& text = ui.AddLabel(c, "", TextRole::Body);
        text.SetAlignment(TextAnchor::UpperLeft);
        UiBuilder::SetFlexible(text.gameObject(), 1, 1);
        return text;
    };
    auto& achievements = page.AddComponent<frame::AchievementsMenu>();
    achievements.achievementsText = &column("Unlocked");
    achievements.scoresText = &column("Best Scores");
}

}  // namespace qx::content::menu
