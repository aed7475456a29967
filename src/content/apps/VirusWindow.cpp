/*
 * Builds the window of the game's virus app: a red page with a ransom message, a deadline, a
 * countdown and a pay button. The builder only lays the page out and gives the Virus component on
 * the window's root its background index and its two time labels. The behaviour stays in that
 * component, and a click on the button goes to Virus::Unlock.
 */
#include "component/software/Virus.h"
#include "content/apps/AppWindows.h"
#include "content/apps/PictureWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/ui/UiBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;
using component::software::Virus;
using tool_window::Child;
using tool_window::Translated;

namespace {

constexpr Color kRansomRed{0.55f, 0.05f, 0.06f, 1};
constexpr Color kRansomText{1, 0.93f, 0.9f, 1};
// The darkest of the system's built-in backgrounds.
constexpr int kInfectedBackground = 4;

// Adds one centred line in the page's light text colour. Pass translate as true only for fixed
// phrases, because the text then serves as the translation key; the deadline and the countdown are
// not phrases and pass false.
Text& Label(const UiBuilder& ui, GameObject& parent, const std::string& text, TextRole role, bool translate) {
    Text& label = ui.AddLabel(parent, text, role);
    label.SetColor(kRansomText);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    if (translate) Translated(label);
    return label;
}

component::software::App& BuildVirus(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto& virus = parts.root->AddComponent<Virus>();
    virus.backgroundIndex = kInfectedBackground;

    GameObject& page = Child(*parts.content, "Ransom");
    RectTransform& pageRect = static_cast<RectTransform&>(page.transform());
    pageRect.Stretch();
    Image& back = page.AddComponent<Image>();
    back.SetSprite(UiSprites::RoundedRect(m.smallRadius));
    back.SetType(Image::Type::Sliced);
    back.SetColor(kRansomRed);
    // The column is a child of the red page and stretched over it, so the backdrop lies behind all
    // the lines. They stand from top to bottom in the order they are added below.
    GameObject& column = ui.AddColumn(page, "Column", m.spacing, m.padding);
    static_cast<RectTransform&>(column.transform()).Stretch();
    column.GetComponent<VerticalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleCenter);

    Label(ui, column, "Your files are locked!", TextRole::Heading, true);
    Label(ui, column, "Pay 10 bitcoin before the time runs out, or this computer is gone.", TextRole::Body, true)
        .SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    Label(ui, column, "Deadline", TextRole::Small, true);
    // Label returns the component itself and not a copy, so its address can be kept for as long as
    // the label exists.
    virus.dateText = &Label(ui, column, "", TextRole::Body, false);
    Text& countdown = Label(ui, column, "00:01:00.00", TextRole::Title, false);
    virus.countDownText = &countdown;
    // The button keeps its own width in the middle, light on the red page.
    GameObject& payRow = ui.AddRow(column, "Pay");
    UiBuilder::SetSize(payRow, -1, m.buttonHeight);
    payRow.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleCenter);
    ui.AddSpacer(payRow);
    Button& pay = Translated(ui.AddButton(payRow, "Pay 10 BTC", ButtonRole::Secondary));
    UiBuilder::SetSize(pay.gameObject(), 220, m.buttonHeight);
    ui.AddSpacer(payRow);
    Ref<Virus> self(&virus);
    // The click comes long after this function has returned, so the handler tests its Ref before
    // it calls Unlock.
    pay.onClick.AddListener([self] {
        if (self) self->Unlock();
    });
    return virus;
}

}  // namespace

void RegisterVirusWindow() { AppWindows::RegisterBuilder("Virus", BuildVirus); }

}  // namespace qx::content
