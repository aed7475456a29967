/*
 * Wraps UiBuilder with what the menus add to plain controls: translated labels, page switching and
 * a place in the menu stack. A page is made by AddPage and filled through the body that
 * AddPageFrame returns. The label, button and toggle helpers pass their texts through Localized,
 * which attaches a translating component. The two dialog builders share AddOpenAnimator, so both
 * dialogs are shown and hidden in the same way.
 */
#include "content/menu/MenuWidgets.h"

#include "frame/LocalizationText.h"
#include "frame/MenuManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/ConfirmationDialog.h"
#include "ui/MessageBox.h"

namespace qx::content::menu {

using namespace qx::platform;

namespace {
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }
}  // namespace

GameObject& AddChild(GameObject& parent, const std::string& name) {
    GameObject* go = parent.CreateChild<RectTransform>(name);
    go->SetLayer(parent.layer());
    return *go;
}

void IgnoreLayout(GameObject& go) {
    // Reuses an existing LayoutElement, so sizes set on it earlier are kept and no second one is
    // added.
    auto* element = go.GetComponent<LayoutElement>();
    (element ? *element : go.AddComponent<LayoutElement>()).SetIgnoreLayout(true);
}

Text& Localized(Text& text) {
    // Adds the component once, so calling this again on the same text changes nothing.
    if (!text.GetComponent<frame::LocalizationText>()) text.gameObject().AddComponent<frame::LocalizationText>().text = &text;
    return text;
}

void LocalizeLabel(Component& control) {
    for (Text* text : control.gameObject().GetComponentsInChildren<Text>(true)) Localized(*text);
}

GameObject& AddPage(MenuContext& context, const std::string& name) {
    GameObject& page = AddChild(context.canvas, name);
    Rt(page).Stretch();
    // Has to be read before the page is pushed, as the list is no longer empty after that. The
    // first page gives true and stays visible; later pages start hidden.
    const bool root = context.menus.menus.empty();
    context.menus.menus.emplace_back(&page);
    page.SetActive(root);
    return page;
}

GameObject& AddPageFrame(MenuContext& context, GameObject& page, const std::string& heading) {
    const UiBuilder& ui = context.ui;
    const UiMetrics& m = ui.theme().metrics;
    GameObject& column = ui.AddColumn(page, "Frame", m.spacing * 2, m.padding * 2);
    Rt(column).Stretch();
    column.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    GameObject& header = ui.AddRow(column, "Header", m.spacing * 1.5f);
    UiBuilder::SetSize(header, -1, m.buttonHeight);
    Button& back = AddMenuButton(ui, header, "Back", ButtonRole::Secondary);
    // Relies on AddButton having put a LayoutElement on the button, as the pointer is used
    // unchecked.
    back.GetComponent<LayoutElement>()->SetMinWidth(120);
    back.gameObject().AddComponent<frame::ChangeMenu>().control = frame::ChangeMenu::Control::Back;
    Localized(ui.AddLabel(header, heading, TextRole::Heading));
    GameObject& body = ui.AddColumn(column, "Body", m.spacing * 1.5f);
    // Gives the body the space that the fixed-height header leaves.
    UiBuilder::SetFlexible(body, 1, 1);
    return body;
}

Button& AddMenuButton(const UiBuilder& ui, GameObject& parent, const std::string& label, ButtonRole role) {
    Button& button = ui.AddButton(parent, label, role);
    LocalizeLabel(button);
    return button;
}

Button& AddNavigateButton(const UiBuilder& ui, GameObject& parent, const std::string& label, const std::string& menuName,
                          ButtonRole role) {
    Button& button = AddMenuButton(ui, parent, label, role);
    button.gameObject().AddComponent<frame::ChangeMenu>().menuName = menuName;
    return button;
}

Toggle& AddMenuToggle(const UiBuilder& ui, GameObject& parent, const std::string& label, bool on) {
    Toggle& toggle = ui.AddToggle(parent, label, on);
    LocalizeLabel(toggle);
    return toggle;
}

Text& AddMenuLabel(const UiBuilder& ui, GameObject& parent, const std::string& text, TextRole role) {
    return Localized(ui.AddLabel(parent, text, role));
}

Animator& AddOpenAnimator(GameObject& host, GameObject& panel) {
    // The animator sits on host rather than on panel, so that hiding the panel does not switch off
    // the very animator that has to show it again.
    auto& animator = host.AddComponent<Animator>();
    animator.AddState("Closed").Hide(&panel);
    animator.AddState("Open").Show(&panel);
    // Both directions need a transition: without the second, a panel once opened would stay shown
    // after the bool is cleared.
    animator.AddTransition("Closed", "Open").When("Open");
    animator.AddTransition("Open", "Closed").WhenNot("Open");
    animator.SetDefaultState("Closed");
    return animator;
}

ui::ConfirmationDialog& AddConfirmationDialog(const UiBuilder& ui, GameObject& canvas, const std::string& title,
                                              const std::string& message, const std::string& name) {
    GameObject& host = AddChild(canvas, name);
    UiDialog dialog = ui.AddDialog(canvas, title, message);
    Localized(*dialog.title);
    Localized(*dialog.message);
    // Name lookup before :: ignores variables, so ui here is the namespace although a parameter
    // has the same name.
    auto& confirmation = host.AddComponent<ui::ConfirmationDialog>();
    confirmation.animator = &AddOpenAnimator(host, *dialog.root);
    Button& no = ui.AddDialogButton(dialog, "No", ButtonRole::Secondary);
    Button& yes = ui.AddDialogButton(dialog, "Yes", ButtonRole::Danger);
    LocalizeLabel(no);
    LocalizeLabel(yes);
    Ref<ui::ConfirmationDialog> ref(&confirmation);
    yes.onClick.AddListener([ref] {
        if (ref) ref->Yes();
    });
    no.onClick.AddListener([ref] {
        if (ref) ref->No();
    });
    // Matches the animator's default state, Closed, so the dialog is already hidden before the
    // animator first runs.
    dialog.root->SetActive(false);
    return confirmation;
}

ui::MessageBox& AddMessageBox(const UiBuilder& ui, GameObject& canvas) {
    GameObject& host = AddChild(canvas, "Message Box");
    UiDialog dialog = ui.AddDialog(canvas, "Message", "");
    Localized(*dialog.title);
    auto& box = host.AddComponent<ui::MessageBox>();
    // Unlike the title, the message label is not passed through Localized: it starts empty and the
    // box gets it as the place for its text.
    box.text = dialog.message;
    box.animator = &AddOpenAnimator(host, *dialog.root);
    Button& ok = ui.AddDialogButton(dialog, "OK", ButtonRole::Primary);
    LocalizeLabel(ok);
    Ref<ui::MessageBox> ref(&box);
    ok.onClick.AddListener([ref] {
        if (ref) ref->Ok();
    });
    dialog.root->SetActive(false);
    return box;
}

}  // namespace qx::content::menu
