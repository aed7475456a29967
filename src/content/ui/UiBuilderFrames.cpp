// The builder's frames: windows, title bars, dialogs, lists and tabs.
#include "content/ui/UiBuilder.h"

#include "content/ui/ThemedButton.h"

#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/ListView.h"

namespace qx::content {

using namespace platform;

namespace {

// Modal dialogs sort above the rest of their canvas (a drop-down's open list still goes above).
constexpr int kDialogSortingOrder = 1000;

RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// Takes an object out of its parent's layout group, so its own anchors decide where it goes. Adds
// a layout element if it has none.
void IgnoreLayout(GameObject& go) {
    auto* e = go.GetComponent<LayoutElement>();
    (e ? *e : go.AddComponent<LayoutElement>()).SetIgnoreLayout(true);
}

}  // namespace

float UiBuilder::ShadowBlur() const { return theme_.style == UiStyle::Menu ? 22.0f : 12.0f; }

// Call this before adding the parent's other parts: siblings are drawn in order, so a later shadow
// would cover them. An image on the parent itself would lie under the shadow, which is why windows
// and dialogs put their panel on a separate child.
void UiBuilder::AddShadow(GameObject& parent, float radius) const {
    const float blur = ShadowBlur();
    GameObject& go = Child(parent, "Shadow");
    RectTransform& rt = Rt(go);
    // A negative margin makes the shadow larger than its parent by the blur width on every side,
    // leaving room for the soft edge.
    rt.Stretch(-blur);
    // Light falls from above: the shadow sits a little low.
    rt.SetAnchoredPosition({0, -blur * 0.3f});
    IgnoreLayout(go);
    Image& image = Fill(go, UiSprites::Shadow(radius, blur), theme_.colors.shadow);
    image.SetRaycastTarget(false);
}

// Pins the bar to the parent's top edge at full width and outside any layout group there. It
// covers the top of the parent without pushing other content down, so callers leave titleBarHeight
// free themselves, as AddWindow does.
GameObject& UiBuilder::AddTitleBar(GameObject& parent, const std::string& title, bool closable, Text** titleOut,
                                   Button** closeOut) const {
    const UiMetrics& m = theme_.metrics;
    const UiPalette& c = theme_.colors;
    GameObject& bar = Child(parent, "Title Bar");
    RectTransform& rt = Rt(bar);
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({0, m.titleBarHeight});
    rt.SetAnchoredPosition({0, 0});
    IgnoreLayout(bar);
    Fill(bar, UiSprites::RoundedTop(m.radius), c.titleBar);
    auto& row = bar.AddComponent<HorizontalLayoutGroup>();
    // Half the padding on the right, so the close button sits nearer the edge than the title does.
    row.SetPadding({m.padding, m.padding * 0.5f, 0, 0});
    row.SetSpacing(m.spacing);
    row.SetChildAlignment(TextAnchor::MiddleLeft);
    row.SetChildControlSize(true, true);
    row.SetChildForceExpand(false, false);

    Text& text = AddLabel(bar, title, theme_.style == UiStyle::Menu ? TextRole::Heading : TextRole::Body);
    if (theme_.style == UiStyle::Desktop) text.SetFontStyle(FontStyle::Bold);
    // A long title stays on one line instead of wrapping out of the bar's height.
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    // The title takes all spare width, which pushes the close button to the right end.
    SetFlexible(text.gameObject(), 1, 0);
    Button* close = nullptr;
    if (closable) {
        close = &AddIconButton(bar, UiIcon::Close, ButtonRole::Flat);
        // AddIconButton made it as high as a normal button. With the default metrics this gives 48
        // - 8 = 40, which leaves 4 free above and below in the bar.
        const float size = m.titleBarHeight - m.spacing;
        SetSize(close->gameObject(), size, size);
        // Red when pointed at: closing is not undone.
        Selectable::ColorBlock shades = theme_.Shades(c.danger);
        // Keeps the danger colour's red, green and blue and only clears its alpha, so pointing at
        // the button fades the red in without passing through another hue.
        shades.normalColor = Color(c.danger.r, c.danger.g, c.danger.b, 0);
        close->colors = shades;
        // AddIconButton has already applied the Flat colours; setting the same graphic again puts
        // the new block in force.
        close->SetTargetGraphic(close->targetGraphic());
    }
    // A hairline under the bar.
    GameObject& line = Child(bar, "Line");
    RectTransform& lineRect = Rt(line);
    lineRect.SetAnchors({0, 0}, {1, 0});
    lineRect.SetPivot({0.5f, 0});
    lineRect.SetSizeDelta({0, m.borderWidth});
    // The bar has a row layout, which would otherwise place the line after the close button.
    IgnoreLayout(line);
    auto& lineImage = line.AddComponent<Image>();
    lineImage.SetColor(c.border);
    lineImage.SetRaycastTarget(false);

    // Either out pointer may be null. When the bar is not closable, closeOut receives null.
    if (titleOut) *titleOut = &text;
    if (closeOut) *closeOut = close;
    return bar;
}

// The order of the parts is their drawing order: shadow, panel, title bar, content, outline. The
// root carries only the size, and the parts follow it through their anchors, so resizing the root
// resizes the whole window. The close button comes without a listener; the caller attaches one.
UiWindow UiBuilder::AddWindow(GameObject& parent, const std::string& title, Vector2 size, bool closable) const {
    const UiMetrics& m = theme_.metrics;
    UiWindow w;
    GameObject& root = Child(parent, title);
    SetSize(root, size.x, size.y);
    w.root = &root;
    AddShadow(root, m.radius);
    GameObject& frame = Child(root, "Frame");
    Rt(frame).Stretch();
    IgnoreLayout(frame);
    Fill(frame, UiSprites::RoundedRect(m.radius), theme_.colors.panel);
    AddTitleBar(root, title, closable, &w.title, &w.close);
    GameObject& content = Child(root, "Content");
    RectTransform& contentRect = Rt(content);
    contentRect.Stretch();
    contentRect.SetOffsetMin({m.padding, m.padding});
    // The top inset clears the title bar as well as the padding. With the default metrics a 600 ×
    // 400 window has a content area of 568 × 320: 400 less 64 at the top and 16 at the bottom.
    contentRect.SetOffsetMax({-m.padding, -(m.titleBarHeight + m.padding)});
    IgnoreLayout(content);
    w.content = &content;
    // Last, so the edge is drawn over the title bar's corners too.
    AddOutline(root, m.radius, theme_.colors.border);
    return w;
}

UiDialog UiBuilder::AddDialog(GameObject& canvasRoot, const std::string& title, const std::string& message) const {
    const UiMetrics& m = theme_.metrics;
    const UiPalette& c = theme_.colors;
    UiDialog d;
    GameObject& root = Child(canvasRoot, "Dialog");
    Rt(root).Stretch();
    // Lets the scrim cover the canvas even when its root has a layout group.
    IgnoreLayout(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(kDialogSortingOrder);
    // The scrim takes every touch that misses the dialog.
    root.AddComponent<Image>().SetColor(c.scrim);
    d.root = &root;

    GameObject& frame = Child(root, "Frame");
    d.frame = &frame;
    RectTransform& frameRect = Rt(frame);
    frameRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The width is fixed by style and the height starts at 0, because the fitter below sets it
    // from the content. A longer message therefore wraps and makes the dialog taller, not wider.
    frameRect.SetSizeDelta({theme_.style == UiStyle::Menu ? 560.0f : 360.0f, 0});
    auto& column = frame.AddComponent<VerticalLayoutGroup>();
    const float inset = m.padding * 1.25f;
    column.SetPadding({inset, inset, inset, inset});
    column.SetSpacing(m.spacing * 1.5f);
    column.SetChildControlSize(true, true);
    // Stretches the labels and the button row to the inner width. In the menu style with the
    // default padding that is 560 - 2 × 20 = 520.
    column.SetChildForceExpand(true, false);
    frame.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The shadow, then the panel, go in ahead of the labels so that they are drawn behind them.
    // Both ignore the column's layout and so add nothing to the measured height.
    AddShadow(frame, m.radius);
    GameObject& background = Child(frame, "Background");
    Rt(background).Stretch();
    IgnoreLayout(background);
    Fill(background, UiSprites::RoundedRect(m.radius), c.panel);
    AddOutline(background, m.radius, c.border);

    d.title = &AddLabel(frame, title, TextRole::Heading);
    d.message = &AddLabel(frame, message, TextRole::Muted);
    d.message->SetAlignment(TextAnchor::UpperLeft);
    GameObject& buttons = AddRow(frame, "Buttons");
    // AddRow aligns to the left. The lookup cannot come back null, since AddRow has just added
    // this group.
    buttons.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleRight);
    // Reserves the row's height, so the dialog has the same size before and after its buttons are
    // added.
    SetSize(buttons, -1, m.buttonHeight);
    d.buttons = &buttons;
    return d;
}

// Needs a dialog from AddDialog, as the button row is dereferenced unchecked. Buttons appear from
// left to right in the order of the calls.
Button& UiBuilder::AddDialogButton(const UiDialog& dialog, const std::string& label, ButtonRole role) const {
    Button& b = AddButton(*dialog.buttons, label, role);
    // Dialog buttons sit side by side: narrower than a menu's.
    b.GetComponent<LayoutElement>()->SetMinWidth(theme_.metrics.buttonMinWidth * 0.6f);
    return b;
}

UiScrollList UiBuilder::AddScrollList(GameObject& parent, const std::string& name) const {
    const UiMetrics& m = theme_.metrics;
    UiScrollList list;
    GameObject& root = Child(parent, name);
    // Prefers five rows in height but grows into spare room on both axes.
    SetSize(root, m.buttonMinWidth * 1.5f, m.rowHeight * 5);
    SetFlexible(root, 1, 1);
    Fill(root, UiSprites::RoundedRect(m.smallRadius), theme_.colors.field);
    AddOutline(root, m.smallRadius, theme_.colors.border);
    auto& scroll = root.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    list.root = &root;
    list.scroll = &scroll;

    GameObject& viewport = Child(root, "Viewport");
    // The viewport is drawn after the outline, so it is inset by the border's width to keep rows
    // from painting over the edge.
    Rt(viewport).Stretch(m.borderWidth);
    viewport.AddComponent<RectMask2D>();
    // Drags on the gaps between rows still scroll.
    viewport.AddComponent<Image>().SetColor(Color::clear());
    GameObject& content = Child(viewport, "Content");
    RectTransform& contentRect = Rt(content);
    // Attached to the top edge with the pivot there too, so the content grows downwards as rows
    // are added and the first row keeps its place. The width follows the viewport; the height
    // comes from the fitter below.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    contentRect.SetAnchoredPosition({0, 0});
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    const float gap = m.spacing * 0.5f;
    column.SetPadding({gap, gap, gap, gap});
    column.SetSpacing(m.borderWidth * 2);
    column.SetChildControlSize(true, true);
    column.SetChildForceExpand(true, false);
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll.SetViewport(&Rt(viewport));
    scroll.SetContent(&contentRect);
    list.content = &content;
    return list;
}

// Needs a list from AddScrollList. The row sets only its height, because the content column
// stretches it to full width.
Button& UiBuilder::AddListRow(const UiScrollList& list, const std::string& text) const {
    const UiMetrics& m = theme_.metrics;
    GameObject& row = Child(*list.content, text);
    SetSize(row, -1, m.rowHeight);
    Image& background = Fill(row, UiSprites::RoundedRect(m.smallRadius), Color::white());
    auto& button = row.AddComponent<ThemedButton>();
    button.colors = theme_.Button(ButtonRole::Flat);
    button.SetTargetGraphic(&background);
    GameObject& label = Child(row, "Text");
    RectTransform& labelRect = Rt(label);
    // The row has no layout group, so the label follows the row's rectangle, inset at both sides.
    labelRect.Stretch();
    labelRect.SetOffsetMin({m.padding * 0.75f, 0});
    labelRect.SetOffsetMax({-m.padding * 0.75f, 0});
    button.SetContent(&TextIn(label, text, m.bodySize, theme_.colors.text));
    return button;
}

std::unique_ptr<GameObject> UiBuilder::MakeListViewRow(const std::string& name, Color highlight) const {
    const UiMetrics& m = theme_.metrics;
    auto row = GameObject::Make<RectTransform>(name);
    // There is no parent to copy the layer from. It is set before the children are made, so they
    // inherit it.
    row->SetLayer(Layers::kUI);
    SetSize(*row, -1, m.rowHeight);
    row->AddComponent<Image>().SetColor(Color::clear());
    auto& button = row->AddComponent<Button>();
    // The button's own image is clear and only catches touches, so tinting it by state would serve
    // nothing; the highlight child shows the state instead.
    button.transition = Selectable::Transition::None;
    GameObject& shade = Child(*row, "Highlight");
    Rt(shade).Stretch();
    Image& mark = shade.AddComponent<Image>();
    mark.SetSprite(UiSprites::RoundedRect(m.smallRadius));
    mark.SetType(Image::Type::Sliced);
    mark.SetColor(highlight);
    mark.SetRaycastTarget(false);
    GameObject& label = Child(*row, "Text");
    Rt(label).Stretch(m.padding * 0.5f);
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(m.bodySize);
    text.SetColor(theme_.colors.text);
    text.SetAlignment(TextAnchor::MiddleLeft);
    text.SetRaycastTarget(false);
    // Hands the highlight and the label to the element, so its users reach them without searching
    // the row's children.
    auto& element = row->AddComponent<ui::ListViewElement>();
    element.graphic = &mark;
    element.text = &text;
    return row;
}

// An empty list of labels gives a row with just its base line. A selected index outside the
// labels, such as -1, switches no tab on here. The returned tabs are in the order of the labels,
// so their indices match.
UiTabRow UiBuilder::AddTabRow(GameObject& parent, const std::vector<std::string>& labels, int selected) const {
    const UiMetrics& m = theme_.metrics;
    const UiPalette& c = theme_.colors;
    UiTabRow tabs;
    GameObject& root = Child(parent, "Tabs");
    SetSize(root, -1, m.tabHeight);
    SetFlexible(root, 1, 0);
    auto& row = root.AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(m.spacing * 0.5f);
    row.SetChildAlignment(TextAnchor::LowerLeft);
    row.SetChildControlSize(true, true);
    // Tabs fill the row's height but keep the width of their captions.
    row.SetChildForceExpand(false, true);
    auto& group = root.AddComponent<ToggleGroup>();
    tabs.root = &root;
    tabs.group = &group;
    // The line the tabs stand on.
    GameObject& base = Child(root, "Base Line");
    RectTransform& baseRect = Rt(base);
    baseRect.SetAnchors({0, 0}, {1, 0});
    baseRect.SetPivot({0.5f, 0});
    baseRect.SetSizeDelta({0, m.borderWidth});
    IgnoreLayout(base);
    auto& baseImage = base.AddComponent<Image>();
    baseImage.SetColor(c.border);
    baseImage.SetRaycastTarget(false);

    for (std::size_t i = 0; i < labels.size(); ++i) {
        GameObject& tab = Child(root, labels[i]);
        Image& background = Fill(tab, UiSprites::RoundedTop(m.smallRadius), Color::white());
        auto& layout = tab.AddComponent<HorizontalLayoutGroup>();
        layout.SetPadding({m.padding, m.padding, 0, 0});
        layout.SetChildControlSize(true, true);
        layout.SetChildForceExpand(true, true);
        // Passing -1 twice changes no size and merely fetches the layout element; the tab's own
        // group supplies its preferred width from the caption and padding.
        LayoutElement& size = SetSize(tab, -1, -1);
        size.SetMinWidth(m.buttonMinWidth * 0.4f);
        // The tab's group expands its child, which would make the tab itself ask for spare width;
        // 0 here overrules that.
        size.SetFlexibleWidth(0);
        GameObject& label = Child(tab, "Text");
        TextIn(label, labels[i], m.bodySize, c.text).SetAlignment(TextAnchor::MiddleCenter);
        GameObject& mark = Child(tab, "Underline");
        RectTransform& markRect = Rt(mark);
        markRect.SetAnchors({0, 0}, {1, 0});
        markRect.SetPivot({0.5f, 0});
        // Narrower than the tab by smallRadius in total and three borders high: 6 less and 3 high
        // with the default metrics.
        markRect.SetSizeDelta({-m.smallRadius, m.borderWidth * 3});
        IgnoreLayout(mark);
        auto& underline = mark.AddComponent<Image>();
        underline.SetSprite(UiSprites::RoundedRect(m.borderWidth * 1.5f));
        underline.SetType(Image::Type::Sliced);
        underline.SetColor(c.accent);
        underline.SetRaycastTarget(false);

        auto& toggle = tab.AddComponent<Toggle>();
        toggle.colors = theme_.Button(ButtonRole::Flat);
        toggle.SetTargetGraphic(&background);
        // The underline is the toggle's on mark, so it shows for the chosen tab while the
        // background takes the pointer shades.
        toggle.SetGraphic(&underline);
        // The state is settled before the toggle joins the group, so the group takes in each tab
        // as it should start, and no listener is told.
        toggle.SetIsOnWithoutNotify(static_cast<int>(i) == selected);
        toggle.SetGroup(&group);
        tabs.tabs.push_back(&toggle);
    }
    return tabs;
}

}  // namespace qx::content
