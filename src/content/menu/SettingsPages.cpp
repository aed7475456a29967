/*
 * Builds the settings, language and loading pages of the menu. Settings are rows with a caption
 * followed by toggles or buttons, and page-level components receive the toggles paired with the
 * values they stand for. The language page gives its component a builder function for the entries
 * and a parent to put them under, so no language is named here. The loading page is a single
 * centred text that is handed to the main menu.
 */
#include <memory>
#include <string>

#include "content/menu/MenuPages.h"
#include "frame/ExperimentalSettings.h"
#include "frame/FpsSetting.h"
#include "frame/LanguageMenu.h"
#include "frame/MainMenu.h"
#include "frame/ResolutionSetting.h"
#include "frame/ShowFps.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/ToggleEffect.h"

namespace qx::content::menu {

using namespace qx::platform;

namespace {

// Shared by the setting rows so that their controls start at the same distance from the left.
constexpr float kCaptionWidth = 220;

// A settings row: a caption on the left, its controls after it.
GameObject& SettingRow(const UiBuilder& ui, GameObject& parent, const std::string& caption) {
    // The caption serves as both the object's name and the visible label, so changing the wording
    // also renames the row.
    GameObject& row = ui.AddRow(parent, caption);
    UiBuilder::SetSize(row, -1, ui.theme().metrics.rowHeight);
    Text& label = AddMenuLabel(ui, row, caption, TextRole::Muted);
    UiBuilder::SetSize(label.gameObject(), kCaptionWidth, -1);
    return row;
}

// A choice among toggles that are never all off by themselves.
ToggleGroup& Choices(GameObject& row) {
    // The group lives on the row and so shares its lifetime. It has no members yet: the caller
    // must join each toggle to it with SetGroup.
    auto& group = row.AddComponent<ToggleGroup>();
    // Switching on the first one when none is on would store a choice the player never made.
    group.allowSwitchOff = true;
    return group;
}

// One choice of a row: as wide as it needs, not sharing out the row.
void Choice(Toggle& toggle) {
    // A fixed width keeps the choices aligned. The frame rate row needs 220 for the caption plus 4
    // times 150 for the toggles, 820 before spacing, so a further choice adds 150 to that.
    UiBuilder::SetSize(toggle.gameObject(), 150, -1);
    UiBuilder::SetFlexible(toggle.gameObject(), 0, 0);
}

// Passed to LanguageMenu as a builder function. It takes no arguments and so has no MenuContext to
// borrow from, which is why it makes its own UiBuilder.
std::unique_ptr<GameObject> MakeLanguageEntry() {
    const UiBuilder ui(UiStyle::Menu);
    auto entry = GameObject::Make<RectTransform>("Language Entry");
    entry->SetLayer(Layers::kUI);
    UiBuilder::SetSize(*entry, -1, ui.theme().metrics.rowHeight);
    Toggle& toggle = ui.AddToggle(*entry, "Language");
    // The entry carries the row height for the list's layout, and the toggle simply fills the
    // entry.
    static_cast<RectTransform&>(toggle.transform()).Stretch();
    auto& effect = toggle.gameObject().AddComponent<ui::ToggleEffect>();
    effect.normalTextColor = ui.theme().colors.text;
    effect.selectedTextColor = ui.theme().colors.accent;
    return entry;
}

}  // namespace

void AddSettingsPage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    const UiMetrics& m = ui.theme().metrics;
    GameObject& page = AddPage(context, "Settings");
    GameObject& body = AddPageFrame(context, page, "Settings");

    GameObject& fpsRow = SettingRow(ui, body, "Frame Rate");
    ToggleGroup& fpsGroup = Choices(fpsRow);
    auto& fps = page.AddComponent<frame::FpsSetting>();
    // The toggle and its number are stored as a pair, so label and value come from the same
    // source: 60 gives "60 FPS" and the pair with 60. To offer another rate, add it to this list.
    for (int rate : {30, 60, 90, 120}) {
        Toggle& toggle = ui.AddToggle(fpsRow, std::to_string(rate) + " FPS");
        Choice(toggle);
        toggle.SetGroup(&fpsGroup);
        fps.settings.push_back({&toggle, rate});
    }

    GameObject& resolutionRow = SettingRow(ui, body, "Resolution");
    ToggleGroup& resolutionGroup = Choices(resolutionRow);
    auto& resolution = page.AddComponent<frame::ResolutionSetting>();
    for (float scale : {0.5f, 0.75f, 1.0f}) {
        // The cast cuts off decimals: 0.5 gives "50%" and 0.75 gives "75%". These scales are exact
        // in binary; one that isn't could come out a percent low, so round if you add such a
        // value.
        Toggle& toggle = ui.AddToggle(resolutionRow, std::to_string(static_cast<int>(scale * 100)) + "%");
        Choice(toggle);
        toggle.SetGroup(&resolutionGroup);
        resolution.scales.push_back({&toggle, scale});
    }

    GameObject& overlayRow = SettingRow(ui, body, "Overlay");
    Toggle& overlay = AddMenuToggle(ui, overlayRow, "Show FPS");
    // The component sits on the toggle's own object and still needs the pointer set, as it is
    // given its toggle through this field.
    overlay.gameObject().AddComponent<frame::ShowFps>().toggle = &overlay;

    GameObject& languageRow = SettingRow(ui, body, "Language");
    AddNavigateButton(ui, languageRow, "Change Language", "Language");

    GameObject& experimentalRow = SettingRow(ui, body, "Experimental");
    Button& enable = AddMenuButton(ui, experimentalRow, "Experimental Options");
    GameObject& revealed = ui.AddRow(body, "Experimental Options", m.spacing * 2);
    UiBuilder::SetSize(revealed, -1, m.buttonHeight);
    AddNavigateButton(ui, revealed, "File Overview", "FileOverview");
    Text& randomTest = ui.AddLabel(revealed, "", TextRole::Small);
    auto& experimental = page.AddComponent<frame::ExperimentalSettings>();
    // The whole row is registered, so the button and the text inside it appear and disappear
    // together.
    experimental.objs.emplace_back(&revealed);
    experimental.randomTest = &randomTest;
    // Hidden from the start; the button above stays visible and leads to EnableExperimental, which
    // has the row in its objs list.
    revealed.SetActive(false);
    Ref<frame::ExperimentalSettings> ref(&experimental);
    enable.onClick.AddListener([ref] {
        if (ref) ref->EnableExperimental();
    });
}

void AddLanguagePage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    const UiMetrics& m = ui.theme().metrics;
    GameObject& page = AddPage(context, "Language");
    GameObject& body = AddPageFrame(context, page, "Language");
    GameObject& columns = ui.AddRow(body, "Columns", m.spacing * 4);
    columns.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::UpperLeft);
    GameObject& list = ui.AddColumn(columns, "Languages", m.spacing * 0.5f);
    // The list keeps a width of 320, and the credits beside it take whatever is left of the row.
    UiBuilder::SetSize(list, 320, -1);
    list.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    // Unlike the groups made by Choices, this one keeps the default for allowSwitchOff.
    auto& group = list.AddComponent<ToggleGroup>();
    Text& credits = ui.AddLabel(columns, "", TextRole::Muted);
    credits.SetAlignment(TextAnchor::UpperLeft);
    UiBuilder::SetFlexible(credits.gameObject(), 1, 0);

    auto& languages = page.AddComponent<frame::LanguageMenu>();
    // The template is set as a function, not a finished object, so this page has no sample entry
    // in its list that would need hiding.
    languages.languageTemplate.SetBuilder(MakeLanguageEntry);
    languages.languageParent = &list.transform();
    languages.translatorsText = &credits;
    languages.toggleGroup = &group;
}

void AddLoadingPage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    GameObject& page = AddPage(context, "Loading");
    // Placed straight on the page without a page frame, so there is no title or body around it.
    Text& text = ui.AddLabel(page, "", TextRole::Title);
    static_cast<RectTransform&>(text.transform()).Place({0.5f, 0.5f}, {800, 200});
    text.SetAlignment(TextAnchor::MiddleCenter);
    // The pointer is used unchecked: context.mainMenu must be set before this page is added.
    context.mainMenu->loadingText = &text;
}

}  // namespace qx::content::menu
