/*
 * Builds canvases, layout containers and controls as small trees of objects, with sizes and
 * colours read from the builder's theme. A control starts as a child on its parent's layer, gets a
 * layout size, then its images and texts, and last the component that ties them together. Layout
 * groups place children by their LayoutElement; parts that must follow their parent's rectangle
 * use anchors instead, and opt out of layout where the parent has a group. The builder keeps no
 * record of what it made, so callers work with the returned references.
 */
#include "content/ui/UiBuilder.h"

#include "content/ui/ThemedButton.h"

#include <algorithm>

#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace qx::content {

using namespace platform;

namespace {

// The cast is unchecked: it holds because Child and MakeCanvas create their objects with a
// RectTransform. Don't pass an object that has a plain transform.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// Reuses the element already there, so SetSize, SetFlexible and AddOutline can be called on one
// object in any order and still edit the same settings.
LayoutElement& ElementOf(GameObject& go) {
    if (auto* e = go.GetComponent<LayoutElement>()) return *e;
    return go.AddComponent<LayoutElement>();
}

// Shared set-up of columns and rows. The group sizes its children on both axes from their layout
// values. A column also stretches its children to its full width, while a row leaves widths to the
// children; neither spreads spare height among them.
HorizontalOrVerticalLayoutGroup& Group(GameObject& go, bool vertical, float spacing, RectOffset padding, TextAnchor align) {
    // The cast gives both branches of the conditional the same base type, so one reference can
    // bind to either group.
    HorizontalOrVerticalLayoutGroup& g = vertical ? static_cast<HorizontalOrVerticalLayoutGroup&>(go.AddComponent<VerticalLayoutGroup>())
                                                  : go.AddComponent<HorizontalLayoutGroup>();
    g.SetSpacing(spacing);
    g.SetPadding(padding);
    g.SetChildAlignment(align);
    g.SetChildControlSize(true, true);
    g.SetChildForceExpand(vertical, false);
    return g;
}

RectOffset Even(float all) { return {all, all, all, all}; }

}  // namespace

// --- Canvases ------------------------------------------------------------------------------

std::unique_ptr<GameObject> UiBuilder::MakeCanvas(UiStyle style, const std::string& name) {
    // The root needs a RectTransform like its descendants. The caller owns the tree until it hands
    // it on.
    auto go = GameObject::Make<RectTransform>(name);
    SetUpCanvas(*go, style);
    return go;
}

Canvas& UiBuilder::SetUpCanvas(GameObject& go, UiStyle style) {
    // Child copies the parent's layer when it creates an object, so set up the canvas before
    // building on it.
    go.SetLayer(Layers::kUI);
    // An existing canvas is kept and only rescaled, so calling this again does not add a second
    // one.
    Canvas* canvas = go.GetComponent<Canvas>();
    if (!canvas) canvas = &go.AddComponent<Canvas>();
    // Half-way between fitting the width and the height: wide and tall screens both look right.
    canvas->SetReferenceResolution(Theme::Get(style).metrics.referenceResolution, 0.5f);
    return *canvas;
}

// --- Helpers -------------------------------------------------------------------------------

GameObject& UiBuilder::Child(GameObject& parent, const std::string& name) {
    GameObject* go = parent.CreateChild<RectTransform>(name);
    go->SetLayer(parent.layer());
    return *go;
}

// Writes the size twice: into the layout element for a parent with a group, and into sizeDelta for
// an object placed on its own. Zero counts as a real size; only negative values are skipped. The
// sizeDelta equals the size only while the anchors coincide, since on stretched anchors it is
// added to the parent's extent.
LayoutElement& UiBuilder::SetSize(GameObject& go, float width, float height) {
    LayoutElement& e = ElementOf(go);
    RectTransform& rt = Rt(go);
    // Starts from the current value so that a skipped axis keeps what it had.
    Vector2 size = rt.sizeDelta();
    if (width >= 0) {
        e.SetPreferredWidth(width);
        size.x = width;
    }
    if (height >= 0) {
        e.SetPreferredHeight(height);
        size.y = height;
    }
    rt.SetSizeDelta(size);
    return e;
}

// Unlike SetSize, this writes both values as given, so pass 0 for an axis that should not grow.
void UiBuilder::SetFlexible(GameObject& go, float width, float height) {
    LayoutElement& e = ElementOf(go);
    e.SetFlexibleWidth(width);
    e.SetFlexibleHeight(height);
}

// Adds a new Image on each call, so use it once per object. The image is left able to take
// touches; callers drawing mere decoration switch that off on the result.
Image& UiBuilder::Fill(GameObject& go, std::shared_ptr<Sprite> sprite, Color color) const {
    auto& image = go.AddComponent<Image>();
    image.SetSprite(std::move(sprite));
    // Slicing keeps the rounded corners at their radius while the middle stretches, so one sprite
    // suits rectangles of different sizes.
    image.SetType(Image::Type::Sliced);
    image.SetColor(color);
    return image;
}

Text& UiBuilder::TextIn(GameObject& go, const std::string& text, int size, Color color) const {
    auto& t = go.AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(TextAnchor::MiddleLeft);
    // Labels never take touches from the control they belong to.
    t.SetRaycastTarget(false);
    return t;
}

Image& UiBuilder::AddOutline(GameObject& parent, float radius, Color color) const {
    GameObject& go = Child(parent, "Outline");
    Rt(go).Stretch();
    // The parent may have a layout group, as buttons do. Without this the outline would be laid
    // out beside the label instead of tracing the edge.
    ElementOf(go).SetIgnoreLayout(true);
    Image& image = Fill(go, UiSprites::Outline(radius, theme_.metrics.borderWidth), color);
    // The outline covers its whole parent, so it must let touches through to what lies under it.
    image.SetRaycastTarget(false);
    return image;
}

// --- Containers ----------------------------------------------------------------------------

GameObject& UiBuilder::AddPanel(GameObject& parent, const std::string& name, bool raised) const {
    GameObject& go = Child(parent, name);
    Fill(go, UiSprites::RoundedRect(theme_.metrics.radius), raised ? theme_.colors.panelRaised : theme_.colors.panel);
    AddOutline(go, theme_.metrics.radius, theme_.colors.border);
    return go;
}

GameObject& UiBuilder::AddColumn(GameObject& parent, const std::string& name, float spacing, float padding) const {
    GameObject& go = Child(parent, name);
    Group(go, true, spacing < 0 ? theme_.metrics.spacing : spacing, Even(padding), TextAnchor::UpperLeft);
    return go;
}

GameObject& UiBuilder::AddRow(GameObject& parent, const std::string& name, float spacing, float padding) const {
    GameObject& go = Child(parent, name);
    Group(go, false, spacing < 0 ? theme_.metrics.spacing : spacing, Even(padding), TextAnchor::MiddleLeft);
    return go;
}

// Reuses an existing fitter. Both axes follow the content, so a size set by hand on this object
// does not last.
void UiBuilder::FitToContent(GameObject& go) {
    auto* fitter = go.GetComponent<ContentSizeFitter>();
    if (!fitter) fitter = &go.AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
}

GameObject& UiBuilder::AddSpacer(GameObject& parent) const {
    GameObject& go = Child(parent, "Spacer");
    // Flexible on both axes, so the same spacer works in a column and in a row. Two spacers in one
    // group share the spare room equally.
    SetFlexible(go, 1, 1);
    return go;
}

Image& UiBuilder::AddSeparator(GameObject& parent) const {
    GameObject& go = Child(parent, "Separator");
    // Shaped for a column: as thin as a border, with the width left to the group and the flexible
    // share below.
    SetSize(go, -1, theme_.metrics.borderWidth);
    SetFlexible(go, 1, 0);
    auto& image = go.AddComponent<Image>();
    image.SetColor(theme_.colors.border);
    image.SetRaycastTarget(false);
    return image;
}

// --- Controls ------------------------------------------------------------------------------

Text& UiBuilder::AddLabel(GameObject& parent, const std::string& text, TextRole role) const {
    GameObject& go = Child(parent, "Label");
    const UiMetrics& m = theme_.metrics;
    const UiPalette& c = theme_.colors;
    switch (role) {
        case TextRole::Title: {
            Text& t = TextIn(go, text, m.titleSize, c.titleText);
            t.SetFontStyle(FontStyle::Bold);
            return t;
        }
        case TextRole::Heading: {
            Text& t = TextIn(go, text, m.headingSize, c.titleText);
            t.SetFontStyle(FontStyle::Bold);
            return t;
        }
        case TextRole::Body: return TextIn(go, text, m.bodySize, c.text);
        case TextRole::Muted: return TextIn(go, text, m.bodySize, c.textMuted);
        case TextRole::Small: return TextIn(go, text, m.smallSize, c.textMuted);
    }
    // Reached only by a value outside the enum, which is then shown as body text.
    return TextIn(go, text, m.bodySize, c.text);
}

// The label serves as both the caption and the object's name. The background image stays white
// because the role's colour block tints it.
Button& UiBuilder::AddButton(GameObject& parent, const std::string& label, ButtonRole role) const {
    const UiMetrics& m = theme_.metrics;
    GameObject& go = Child(parent, label);
    Image& background = Fill(go, UiSprites::RoundedRect(m.radius), Color::white());
    auto& button = go.AddComponent<ThemedButton>();
    button.colors = theme_.Button(role);
    button.SetTargetGraphic(&background);
    // The label sets the width, never below the theme's.
    Group(go, false, 0, {m.padding, m.padding, 0, 0}, TextAnchor::MiddleCenter).SetChildForceExpand(true, true);
    LayoutElement& e = SetSize(go, m.buttonMinWidth, m.buttonHeight);
    // SetSize has just written a preferred width; -1 withdraws it so that the group's own width,
    // caption plus padding, counts. With the default metrics a caption 60 wide asks for 60 + 32 =
    // 92 and is held at 160, while one 200 wide gets 232. The rectangle itself keeps the minimum
    // width for use outside a group.
    e.SetPreferredWidth(-1);
    e.SetMinWidth(m.buttonMinWidth);
    e.SetMinHeight(m.buttonHeight);
    // Its own group would make it take spare room; in a row it keeps its size unless told.
    e.SetFlexibleWidth(0);
    e.SetFlexibleHeight(0);
    if (theme_.style == UiStyle::Desktop && role == ButtonRole::Secondary) AddOutline(go, m.radius, theme_.colors.border);
    GameObject& text = Child(go, "Text");
    Text& caption = TextIn(text, label, m.bodySize, theme_.ButtonText(role));
    caption.SetAlignment(TextAnchor::MiddleCenter);
    // Comes after the colours and the target graphic, because SetContent evaluates the button's
    // state straight away.
    button.SetContent(&caption);
    return button;
}

Image& UiBuilder::AddIcon(GameObject& parent, UiIcon icon, Color color) const {
    GameObject& go = Child(parent, "Icon");
    SetSize(go, theme_.metrics.iconSize, theme_.metrics.iconSize);
    auto& image = go.AddComponent<Image>();
    image.SetSprite(UiSprites::Icon(icon));
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Button& UiBuilder::AddIconButton(GameObject& parent, UiIcon icon, ButtonRole role) const {
    const UiMetrics& m = theme_.metrics;
    GameObject& go = Child(parent, "Icon Button");
    // A square whose side is the button height, so it lines up with text buttons in the same row.
    SetSize(go, m.buttonHeight, m.buttonHeight);
    Image& background = Fill(go, UiSprites::RoundedRect(m.smallRadius), Color::white());
    auto& button = go.AddComponent<ThemedButton>();
    button.colors = theme_.Button(role);
    button.SetTargetGraphic(&background);
    Image& glyph = AddIcon(go, icon, theme_.ButtonText(role));
    // This button has no layout group, so the icon is centred by its own placement, not by the
    // layout size AddIcon gave it.
    Rt(glyph.gameObject()).Place({0.5f, 0.5f}, {m.iconSize, m.iconSize});
    button.SetContent(&glyph);
    return button;
}

Toggle& UiBuilder::AddToggle(GameObject& parent, const std::string& label, bool on) const {
    const UiMetrics& m = theme_.metrics;
    const UiPalette& c = theme_.colors;
    GameObject& go = Child(parent, label);
    // The whole row takes the tap, not just the box.
    go.AddComponent<Image>().SetColor(Color::clear());
    Group(go, false, m.spacing, {}, TextAnchor::MiddleLeft);
    SetSize(go, -1, m.rowHeight);
    auto& toggle = go.AddComponent<Toggle>();

    GameObject& box = Child(go, "Box");
    LayoutElement& e = SetSize(box, m.toggleSize, m.toggleSize);
    // The minimum equals the preferred size, so a row too narrow for its label squeezes the label
    // and not the box.
    e.SetMinWidth(m.toggleSize);
    e.SetMinHeight(m.toggleSize);
    Image& boxImage = Fill(box, UiSprites::RoundedRect(m.smallRadius * 0.75f), Color::white());
    toggle.colors = theme_.Shades(c.field);
    toggle.SetTargetGraphic(&boxImage);
    AddOutline(box, m.smallRadius * 0.75f, c.border);
    // On: the box filled with the accent, the tick cut out of it.
    GameObject& check = Child(box, "Checkmark");
    Rt(check).Stretch();
    auto& mark = check.AddComponent<Image>();
    // This image is not sliced, unlike the box, so its corners scale with it and the radius is
    // converted first. With the default metrics the box uses 6 × 0.75 = 4.5 and the sprite is
    // asked for 4.5 × 24 / 26, about 4.15.
    mark.SetSprite(UiSprites::CheckedBox(m.smallRadius * 0.75f * 24.0f / m.toggleSize));
    mark.SetColor(c.accent);
    mark.SetRaycastTarget(false);
    toggle.SetGraphic(&mark);

    GameObject& text = Child(go, "Label");
    TextIn(text, label, m.bodySize, c.text);
    // The label takes the spare width, which keeps the box at the left end of the row.
    SetFlexible(text, 1, 0);
    // Set after the graphic is attached, so the tick starts out matching the state, and without
    // telling listeners.
    toggle.SetIsOnWithoutNotify(on);
    return toggle;
}

Slider& UiBuilder::AddSlider(GameObject& parent, float min, float max, float value) const {
    const UiMetrics& m = theme_.metrics;
    const UiPalette& c = theme_.colors;
    GameObject& go = Child(parent, "Slider");
    go.AddComponent<Image>().SetColor(Color::clear());  // presses anywhere along it count
    LayoutElement& e = SetSize(go, m.buttonMinWidth * 1.25f, m.sliderHeight);
    e.SetMinHeight(m.sliderHeight);
    SetFlexible(go, 1, 0);
    // With the default metrics the knob is 28 × 0.75 = 21 wide and half is 10.5. Both the fill
    // area and the handle area are inset by half, so the knob stays within the track at either
    // end.
    const float knob = m.sliderHeight * 0.75f, half = knob * 0.5f;

    GameObject& track = Child(go, "Background");
    RectTransform& trackRect = Rt(track);
    trackRect.SetAnchors({0, 0.5f}, {1, 0.5f});
    trackRect.SetSizeDelta({0, m.trackHeight});
    Fill(track, UiSprites::RoundedRect(m.trackHeight * 0.5f), c.field).SetRaycastTarget(false);
    AddOutline(track, m.trackHeight * 0.5f, c.border);

    // The fill runs from the track's start to the knob's middle.
    GameObject& fillArea = Child(go, "Fill Area");
    RectTransform& fillAreaRect = Rt(fillArea);
    fillAreaRect.SetAnchors({0, 0.5f}, {1, 0.5f});
    fillAreaRect.SetOffsetMin({half, -m.trackHeight * 0.5f});
    fillAreaRect.SetOffsetMax({-half, m.trackHeight * 0.5f});
    GameObject& fill = Child(fillArea, "Fill");
    RectTransform& fillRect = Rt(fill);
    // Starts with no width of its own; the slider moves the right anchor along the area as the
    // value changes.
    fillRect.SetAnchors({0, 0}, {0, 1});
    // Reaches back over the area's inset to the track's start. On a slider 200 wide the area runs
    // from 10.5 to 189.5; at half value the fill spans 0 to 100, and the knob's middle is also at
    // 100.
    fillRect.SetOffsetMin({-half, 0});
    fillRect.SetOffsetMax({0, 0});
    Fill(fill, UiSprites::RoundedRect(m.trackHeight * 0.5f), c.accent).SetRaycastTarget(false);

    GameObject& slide = Child(go, "Handle Slide Area");
    RectTransform& slideRect = Rt(slide);
    slideRect.Stretch();
    slideRect.SetOffsetMin({half, 0});
    slideRect.SetOffsetMax({-half, 0});
    GameObject& handle = Child(slide, "Handle");
    RectTransform& handleRect = Rt(handle);
    // The slider stretches the handle across the area's height: the size is beyond that.
    handleRect.SetSizeDelta({knob, knob - m.sliderHeight});
    auto& knobImage = handle.AddComponent<Image>();
    knobImage.SetSprite(UiSprites::Circle());
    knobImage.SetColor(Color::white());

    auto& slider = go.AddComponent<Slider>();
    slider.colors = theme_.Shades(theme_.style == UiStyle::Menu ? Color(0.93f, 0.95f, 0.98f) : c.accent);
    slider.SetTargetGraphic(&knobImage);
    slider.SetFillRect(&fillRect);
    slider.SetHandleRect(&handleRect);
    // The range goes in before the value, so a value of 50 in a range of 0 to 100 is not measured
    // against the bounds the slider started with.
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
    slider.SetValueWithoutNotify(value);
    return slider;
}

InputField& UiBuilder::AddInputField(GameObject& parent, const std::string& placeholder, InputField::ContentType type) const {
    const UiMetrics& m = theme_.metrics;
    const UiPalette& c = theme_.colors;
    GameObject& go = Child(parent, "Input Field");
    LayoutElement& e = SetSize(go, m.buttonMinWidth * 1.5f, m.fieldHeight);
    e.SetMinHeight(m.fieldHeight);
    SetFlexible(go, 1, 0);
    // The background keeps the field colour throughout; the ring added below is the graphic that
    // the state tints.
    Fill(go, UiSprites::RoundedRect(m.smallRadius), c.field);
    auto& field = go.AddComponent<InputField>();
    // The edge shows the state: brighter when pointed at, the accent while typing.
    Image& ring = AddOutline(go, m.smallRadius, Color::white());
    // Shades supplies the normal and disabled colours. The three lines after it replace the ones
    // that show pointing and typing.
    Selectable::ColorBlock focus = theme_.Shades(c.border);
    focus.highlightedColor = Color::Lerp(c.border, c.textMuted, 0.5f);
    focus.selectedColor = c.accent;
    focus.pressedColor = c.accent;
    field.colors = focus;
    field.SetTargetGraphic(&ring);

    GameObject& area = Child(go, "Text Area");
    RectTransform& areaRect = Rt(area);
    areaRect.Stretch();
    areaRect.SetOffsetMin({m.padding * 0.75f, 0});
    areaRect.SetOffsetMax({-m.padding * 0.75f, 0});
    GameObject& hint = Child(area, "Placeholder");
    Rt(hint).Stretch();
    Text& hintText = TextIn(hint, placeholder, m.bodySize, c.placeholder);
    GameObject& typed = Child(area, "Text");
    Rt(typed).Stretch();
    Text& text = TextIn(typed, "", m.bodySize, c.fieldText);
    // Typed text runs on in one line instead of wrapping out of the field's height.
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    field.SetTextComponent(&text);
    field.SetPlaceholder(&hintText);
    field.SetContentType(type);
    return field;
}

Dropdown& UiBuilder::AddDropdown(GameObject& parent, const std::vector<std::string>& options, int value) const {
    const UiMetrics& m = theme_.metrics;
    const UiPalette& c = theme_.colors;
    GameObject& go = Child(parent, "Dropdown");
    LayoutElement& e = SetSize(go, m.buttonMinWidth * 1.25f, m.fieldHeight);
    e.SetMinHeight(m.fieldHeight);
    Image& background = Fill(go, UiSprites::RoundedRect(m.smallRadius), Color::white());
    AddOutline(go, m.smallRadius, c.border);
    auto& dropdown = go.AddComponent<Dropdown>();
    // The tint falls on the white background only; the outline keeps the border colour in every
    // state.
    dropdown.colors = theme_.Shades(c.field);
    dropdown.SetTargetGraphic(&background);

    GameObject& caption = Child(go, "Label");
    RectTransform& captionRect = Rt(caption);
    captionRect.Stretch();
    captionRect.SetOffsetMin({m.padding * 0.75f, 0});
    // Leaves room for the arrow. With the default metrics the caption stops 40 short of the right
    // edge, while the arrow, centred 20 from that edge, covers 8 to 32, which leaves a gap of 8.
    captionRect.SetOffsetMax({-(m.iconSize + m.padding), 0});
    Text& captionText = TextIn(caption, "", m.bodySize, c.fieldText);
    Image& arrow = AddIcon(go, UiIcon::ChevronDown, c.textMuted);
    RectTransform& arrowRect = Rt(arrow.gameObject());
    arrowRect.SetAnchors({1, 0.5f}, {1, 0.5f});
    arrowRect.SetAnchoredPosition({-(m.padding * 0.5f + m.iconSize * 0.5f), 0});

    dropdown.itemHeight = m.rowHeight;
    dropdown.itemFontSize = m.bodySize;
    dropdown.listColor = c.panelRaised;
    dropdown.itemTextColor = c.text;
    // Caps the open list at the height of six rows.
    dropdown.maxListHeight = m.rowHeight * 6;
    dropdown.SetCaptionText(&captionText);
    // The options come before the value, which is an index into them.
    dropdown.AddOptions(options);
    dropdown.SetValueWithoutNotify(value);
    return dropdown;
}

UiProgressBar UiBuilder::AddProgressBar(GameObject& parent, float value) const {
    const UiMetrics& m = theme_.metrics;
    GameObject& go = Child(parent, "Progress Bar");
    LayoutElement& e = SetSize(go, m.buttonMinWidth * 1.5f, m.progressHeight);
    e.SetMinHeight(m.progressHeight);
    SetFlexible(go, 1, 0);
    Fill(go, UiSprites::RoundedRect(m.progressHeight * 0.5f), theme_.colors.field).SetRaycastTarget(false);
    GameObject& fill = Child(go, "Fill");
    Fill(fill, UiSprites::RoundedRect(m.progressHeight * 0.5f), theme_.colors.accent).SetRaycastTarget(false);
    UiProgressBar bar{&go, &Rt(fill)};
    // With no size beyond its anchors, the fill is exactly as wide as the share of the bar they
    // span. SetProgress relies on this and moves only the anchors.
    bar.fill->SetSizeDelta({0, 0});
    bar.fill->SetPivot({0, 0.5f});
    SetProgress(bar, value);
    return bar;
}

// Does nothing for a bar without a fill. The value is clamped, so 1.5 shows as full and -1 as
// empty; on a bar 240 wide, 0.25 gives a fill of 60.
void UiBuilder::SetProgress(const UiProgressBar& bar, float value) {
    if (!bar.fill) return;
    bar.fill->SetAnchors({0, 0}, {Mathf::Clamp01(value), 1});
    bar.fill->SetAnchoredPosition({0, 0});
}

}  // namespace qx::content
