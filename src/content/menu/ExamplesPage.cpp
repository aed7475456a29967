/*
 * Builds the page that shows the example rooms: a note, a scroll list and a message for when there
 * is nothing to list. AddExamplesPage lays these out and gives the list and the message to an
 * ExampleList component, which makes the rows. MakeExampleRow is passed on as the builder of the
 * row template, so the look of a row is set here, and its text and click by ExampleList.
 */
#include <memory>

#include "content/menu/ExampleList.h"
#include "content/menu/MenuPages.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content::menu {

using namespace qx::platform;

namespace {

// The cast is unchecked, so the object must have been made with a RectTransform, as AddChild does.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

std::unique_ptr<GameObject> MakeExampleRow() {
    const UiBuilder ui(UiStyle::Menu);
    const UiMetrics& m = ui.theme().metrics;
    auto row = GameObject::Make<RectTransform>("Example");
    row->SetLayer(Layers::kUI);
    UiBuilder::SetSize(*row, -1, m.rowHeight * 1.25f);
    Image& background = row->AddComponent<Image>();
    background.SetSprite(UiSprites::RoundedRect(m.smallRadius));
    background.SetType(Image::Type::Sliced);
    auto& button = row->AddComponent<Button>();
    button.colors = ui.theme().Shades(ui.theme().colors.panelRaised);
    button.SetTargetGraphic(&background);
    GameObject& label = AddChild(*row, "Text");
    Rt(label).Stretch(m.padding * 0.75f);
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(m.bodySize);
    text.SetColor(ui.theme().colors.text);
    text.SetAlignment(TextAnchor::MiddleLeft);
    // Keeps the label from catching the pointer, so a click on the text reaches the row's button.
    text.SetRaycastTarget(false);
    return row;
}

}  // namespace

void AddExamplesPage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    GameObject& page = AddPage(context, "Examples");
    GameObject& body = AddPageFrame(context, page, "Example Rooms");
    AddMenuLabel(ui, body, "Rooms to look around in. They cannot be saved.", TextRole::Muted);
    UiScrollList list = ui.AddScrollList(body, "Examples");
    // Goes on the list's root rather than in its content, where the rows go, and is kept out of
    // the layout so that it can stretch over the whole area.
    Text& empty = AddMenuLabel(ui, *list.root, "No example rooms are installed.", TextRole::Muted);
    Rt(empty.gameObject()).Stretch(ui.theme().metrics.padding);
    empty.SetAlignment(TextAnchor::MiddleCenter);
    IgnoreLayout(empty.gameObject());
    auto& examples = page.AddComponent<ExampleList>();
    examples.rowTemplate.SetBuilder(MakeExampleRow);
    examples.rowParent = &list.content->transform();
    examples.empty = &empty.gameObject();
    empty.gameObject().SetActive(false);  // until the list knows
}

}  // namespace qx::content::menu
