/*
 * Builds two desktop windows, a manager for wireless devices and a colour editor for lights, and
 * registers a builder for each. A builder adds its app component to the window's root, lays out
 * the content area and stores pointers to the live widgets in the component's fields; widget
 * events then call back into the component. Device rows, light buttons and colour blocks come from
 * the Make functions, which are handed over as templates and return objects without a parent. In a
 * colour block the order of the children matters, as does the order of the preset names.
 */
#include "component/software/ColorSettings.h"
#include "component/software/DeviceItem.h"
#include "component/software/MyDevices.h"
#include "content/apps/AppWindows.h"
#include "content/apps/DeviceAppWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/os/SystemSprites.h"
#include "content/ui/UiBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;
using component::software::ColorSettings;
using component::software::DeviceItem;
using component::software::MyDevices;
using tool_window::Child;
using tool_window::Translated;

namespace {

constexpr float kRowHeight = 60;
constexpr float kIconSize = 40;
// Side of the square swatch; a block is 22 taller, 74 in all, to leave a strip for the type mark
// below it.
constexpr float kBlockSize = 52;
constexpr int kNameLimit = 24;

RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// The caller owns the result until it is put into a scene. With no parent to go by, the UI layer
// is set here by hand.
std::unique_ptr<GameObject> Detached(const std::string& name) {
    auto go = GameObject::Make<RectTransform>(name);
    go->SetLayer(Layers::kUI);
    return go;
}

// Children are stretched to the full width but not in height: spare height goes to those given a
// flexible height, such as the device list, and the others keep the height they ask for.
VerticalLayoutGroup& FillColumn(GameObject& body, float spacing) {
    auto& column = body.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(spacing);
    column.SetChildControlSize(true, true);
    column.SetChildForceExpand(true, false);
    return column;
}

// --- Device manager ------------------------------------------------------------------------

// A row: the type's icon, the name over the state, and the buttons that pair, rename and unpair.
std::unique_ptr<GameObject> MakeDeviceRow() {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto row = Detached("Device");
    auto& size = row->AddComponent<LayoutElement>();
    // Minimum and preferred height are the same, so a crowded list scrolls instead of squeezing
    // its rows.
    size.SetMinHeight(kRowHeight);
    size.SetPreferredHeight(kRowHeight);
    auto& line = row->AddComponent<HorizontalLayoutGroup>();
    line.SetSpacing(m.spacing);
    line.SetPadding(RectOffset{m.spacing, m.spacing, 0, 0});
    line.SetChildAlignment(TextAnchor::MiddleLeft);
    line.SetChildControlSize(true, true);
    line.SetChildForceExpand(false, false);
    auto& item = row->AddComponent<DeviceItem>();

    GameObject& icon = Child(*row, "Icon");
    UiBuilder::SetSize(icon, kIconSize, kIconSize);
    Image& image = icon.AddComponent<Image>();
    image.SetRaycastTarget(false);
    item.iconImage = &image;

    GameObject& texts = ui.AddColumn(*row, "Texts", 2);
    // The only flexible part of the row: it takes the spare width and so pushes the three buttons
    // to the right end.
    UiBuilder::SetFlexible(texts, 1, 0);
    // Both labels start empty and are not passed through Translated; DeviceItem gets them as
    // nameText and statusText.
    Text& name = ui.AddLabel(texts, "", TextRole::Body);
    Text& status = ui.AddLabel(texts, "", TextRole::Small);
    name.SetRaycastTarget(false);
    status.SetRaycastTarget(false);
    item.nameText = &name;
    item.statusText = &status;

    item.connectButton = &Translated(ui.AddButton(*row, "Connect", ButtonRole::Primary));
    item.renameButton = &Translated(ui.AddButton(*row, "Rename", ButtonRole::Secondary));
    item.removeButton = &Translated(ui.AddButton(*row, "Remove", ButtonRole::Danger));
    // One width for the three buttons keeps them in columns from row to row, whatever the length
    // of their captions.
    for (Button* b : {item.connectButton.get(), item.renameButton.get(), item.removeButton.get()}) {
        UiBuilder::SetSize(b->gameObject(), 130, m.buttonHeight - 8);
    }
    return row;
}

component::software::App& BuildMyDevices(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto& app = parts.root->AddComponent<MyDevices>();
    // Hands over the function, not a finished row, so a row can be built when one is needed.
    app.deviceItemTemplate.SetBuilder(MakeDeviceRow);
    using Glyph = SystemSprites::Glyph;
    app.deviceIcons = {{1, SystemSprites::AppIcon(Glyph::Document, Color(0.25f, 0.45f, 0.85f, 1))},
                       {2, SystemSprites::AppIcon(Glyph::Apps, Color(0.6f, 0.3f, 0.8f, 1))},
                       {3, SystemSprites::AppIcon(Glyph::Picture, Color(0.3f, 0.3f, 0.35f, 1))}};
    app.unknownDeviceIcon = SystemSprites::AppIcon(Glyph::Unknown, Color(0.55f, 0.55f, 0.6f, 1));
    // Captured by value in the listeners and tested on each event, since the widgets' callbacks
    // must not rely on a local reference to the component.
    Ref<MyDevices> self(&app);

    GameObject& body = *parts.content;
    FillColumn(body, m.spacing);

    GameObject& header = ui.AddRow(body, "Header");
    UiBuilder::SetSize(header, -1, m.buttonHeight);
    // Relies on AddRow having put a HorizontalLayoutGroup on the row; the result is used without a
    // test.
    header.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
    Translated(ui.AddLabel(header, "Wireless devices", TextRole::Heading));
    // Takes the header's spare width, which keeps the title at the left and the notice and Search
    // button at the right.
    UiBuilder::SetFlexible(ui.AddSpacer(header), 1, 0);
    GameObject& loading = ui.AddRow(header, "Loading");
    Translated(ui.AddLabel(loading, "Searching...", TextRole::Small));
    // An inactive child takes no room in a layout group, so the header closes up around the notice
    // until it is switched on.
    loading.SetActive(false);
    app.loading = &loading;
    Button& search = Translated(ui.AddButton(header, "Search", ButtonRole::Secondary));
    search.onClick.AddListener([self] {
        if (self) self->RefreshDevice();
    });

    UiScrollList list = ui.AddScrollList(body, "Devices");
    UiBuilder::SetFlexible(*list.root, 1, 1);
    app.deviceItemParent = &list.content->transform();

    InputField& rename = ui.AddInputField(body, "Device name");
    rename.SetCharacterLimit(kNameLimit);
    if (auto* hint = dynamic_cast<Text*>(rename.placeholder())) Translated(*hint);
    // What is typed appears as plain characters, so a name with tags in it is not drawn as markup.
    if (Text* typed = rename.textComponent()) typed->SetSupportRichText(false);
    UiBuilder::SetSize(rename.gameObject(), -1, m.fieldHeight);
    // An edit ends with Enter and also when the field loses the keyboard, so clicking elsewhere
    // calls ApplyRename too. The text argument is dropped, as the component reads the field
    // through deviceNameInput if it needs it.
    rename.onEndEdit.AddListener([self](const std::string&) {
        if (self) self->ApplyRename();
    });
    // Hidden until a rename begins; it is the last child of the column, so the list above gives up
    // height when it appears.
    rename.gameObject().SetActive(false);
    app.deviceNameInput = &rename;
    return app;
}

// --- Colour settings -----------------------------------------------------------------------

std::unique_ptr<GameObject> MakeLedButton() {
    const UiBuilder ui(UiStyle::Desktop);
    auto holder = Detached("Light");
    UiBuilder::SetSize(*holder, 56, 40);
    // The holder carries the size and its layout group fits the button to it, so the button is a
    // child of the template's root and not the root itself.
    holder->AddComponent<HorizontalLayoutGroup>().SetChildControlSize(true, true);
    ui.AddButton(*holder, "0", ButtonRole::Secondary);
    return holder;
}

// A colour-point block: the swatch (a button that removes the point), its time and its type.
std::unique_ptr<GameObject> MakeColorBlock() {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto block = Detached("Point");
    // 52 wide and 74 high: the swatch fills the top 52 and the mark sits in the 22 left at the
    // bottom.
    UiBuilder::SetSize(*block, kBlockSize, kBlockSize + 22);

    GameObject& swatch = Child(*block, "Color");
    // Anchored at the top middle with its centre 26 down, so the square's upper edge meets the
    // block's.
    Rt(swatch).Place({0.5f, 1}, {kBlockSize, kBlockSize}, {0, -kBlockSize * 0.5f});
    Image& color = swatch.AddComponent<Image>();
    color.SetSprite(UiSprites::RoundedRect(m.smallRadius));
    color.SetType(Image::Type::Sliced);
    auto& remove = swatch.AddComponent<Button>();
    remove.SetTargetGraphic(&color);

    GameObject& time = Child(swatch, "Time");
    Rt(time).Stretch();
    Text& label = time.AddComponent<Text>();
    label.SetFontSize(m.smallSize);
    label.SetAlignment(TextAnchor::MiddleCenter);
    // Once it is moved out of the swatch, the label lies over it as a sibling. If it took the
    // pointer, clicks on it would not reach the swatch's button.
    label.SetRaycastTarget(false);
    // The time sits on the swatch; as the block's second part it follows the swatch's place.
    time.transform().SetParent(&block->transform(), false);
    // Placed again because the stretched anchors set above would now refer to the whole block and
    // not to the swatch. The numbers repeat the swatch's own.
    Rt(time).Place({0.5f, 1}, {kBlockSize, kBlockSize}, {0, -kBlockSize * 0.5f});

    // Created after the label has moved, which fixes the children's order as Color, Time, Type.
    // Creating it earlier would put it second.
    GameObject& type = Child(*block, "Type");
    // 18 high with its centre 10 above the bottom, it covers 1 to 19 of the 22 strip and stays 3
    // clear of the swatch.
    Rt(type).Place({0.5f, 0}, {18, 18}, {0, 10});
    Image& mark = type.AddComponent<Image>();
    mark.SetColor(ui.theme().colors.text);
    mark.SetRaycastTarget(false);
    return block;
}

// A row with a translated name and a slider. The slider is returned with its starting value
// already set, so a listener added by the caller is not called for that first value.
Slider& LabelledSlider(const UiBuilder& ui, GameObject& parent, const std::string& label, float min, float max, float value) {
    GameObject& row = ui.AddRow(parent, label);
    UiBuilder::SetSize(row, -1, ui.theme().metrics.sliderHeight + 4);
    row.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
    Text& name = Translated(ui.AddLabel(row, label, TextRole::Body));
    // A fixed width for the names, so that the sliders under one another start at the same place.
    UiBuilder::SetSize(name.gameObject(), 80, -1);
    Slider& slider = ui.AddSlider(row, min, max, value);
    UiBuilder::SetFlexible(slider.gameObject(), 1, 0);
    return slider;
}

component::software::App& BuildColorSettings(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto& app = parts.root->AddComponent<ColorSettings>();
    app.itemTemplate.SetBuilder(MakeLedButton);
    app.blockTemplate.SetBuilder(MakeColorBlock);
    app.sprite_none = UiSprites::Icon(UiIcon::Minus);
    app.sprite_fade = UiSprites::Icon(UiIcon::ChevronRight);
    Ref<ColorSettings> self(&app);

    GameObject& body = *parts.content;
    FillColumn(body, m.spacing);
    // The group sits on the whole content area, so a change of its alpha or interactivity reaches
    // the lights, the presets and the editor at once.
    app.activeGroup = &body.AddComponent<CanvasGroup>();

    GameObject& lights = ui.AddRow(body, "Lights");
    UiBuilder::SetSize(lights, -1, 40);
    lights.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
    Translated(ui.AddLabel(lights, "Lights", TextRole::Body));
    GameObject& items = ui.AddRow(lights, "Items", 4);
    UiBuilder::SetFlexible(items, 1, 0);
    app.itemParent = &items.transform();

    // The presets, first.
    GameObject& example = ui.AddColumn(body, "Presets");
    UiBuilder::SetFlexible(example, 1, 1);
    Translated(ui.AddLabel(example, "Choose an effect for every light", TextRole::Body));
    GameObject& presets = ui.AddRow(example, "Buttons");
    UiBuilder::SetSize(presets, -1, m.buttonHeight);
    int index = 0;
    for (const char* name : {"Default", "Rainbow", "Party"}) {
        Button& preset = Translated(ui.AddButton(presets, name, ButtonRole::Secondary));
        // The index is captured by value, so each button keeps its own: Default sends 0, Rainbow 1
        // and Party 2. The position in the list is what ChangeAnimation receives, so a new name
        // belongs at the end unless the component changes with it.
        preset.onClick.AddListener([self, index] {
            if (self) self->ChangeAnimation(index);
        });
        ++index;
    }
    // Takes up the spare height, which sets the Advanced button apart at the bottom of the page.
    ui.AddSpacer(example);
    Button& advancedButton = Translated(ui.AddButton(example, "Advanced", ButtonRole::Primary));
    advancedButton.onClick.AddListener([self] {
        if (self) self->AdvancedMode();
    });
    app.example = &example;

    // The point editor.
    GameObject& advanced = ui.AddColumn(body, "Editor");
    UiBuilder::SetFlexible(advanced, 1, 1);
    GameObject& blocks = ui.AddRow(advanced, "Points", 4);
    UiBuilder::SetSize(blocks, -1, kBlockSize + 22);
    // The row only positions the blocks and leaves their size alone, so the 52 by 74 of
    // MakeColorBlock is not stretched or squeezed.
    blocks.GetComponent<HorizontalLayoutGroup>()->SetChildControlSize(false, false);
    app.blockParent = &blocks.transform();

    GameObject& editor = ui.AddRow(advanced, "Point");
    UiBuilder::SetFlexible(editor, 1, 1);
    GameObject& sliders = ui.AddColumn(editor, "Sliders", 4);
    UiBuilder::SetFlexible(sliders, 1, 1);
    // The sliders open at the component's own preview values, so the window and the component
    // agree before the first drag.
    const Color& start = app.animationPreview.color;
    LabelledSlider(ui, sliders, "Red", 0, 1, start.r).onValueChanged.AddListener([self](float v) {
        if (self) self->OnSliderChangedRed(v);
    });
    LabelledSlider(ui, sliders, "Green", 0, 1, start.g).onValueChanged.AddListener([self](float v) {
        if (self) self->OnSliderChangedGreen(v);
    });
    LabelledSlider(ui, sliders, "Blue", 0, 1, start.b).onValueChanged.AddListener([self](float v) {
        if (self) self->OnSliderChangedBlue(v);
    });
    // The range begins at 0.1 and not at 0, so this slider cannot hand over a time of zero.
    LabelledSlider(ui, sliders, "Time", 0.1f, 5, app.animationPreview.time).onValueChanged.AddListener([self](float v) {
        if (self) self->OnSliderChangedTime(v);
    });
    // Static, because the listener below uses the list long after this function has returned, and
    // needs no capture for it. The 1 passed to the dropdown makes "Fade" the first choice.
    static const std::vector<std::string> kTypes = {"None", "Fade"};
    Dropdown& type = ui.AddDropdown(sliders, kTypes, 1);
    UiBuilder::SetSize(type.gameObject(), -1, m.fieldHeight);
    type.onValueChanged.AddListener([self](int value) {
        // The component is given the type's name and not its position: 0 sends "None" and 1 sends
        // "Fade". An index outside the list, such as -1 or 2, is dropped before it can be used as
        // a subscript.
        if (self && value >= 0 && value < static_cast<int>(kTypes.size())) self->OnValueChangedType(kTypes[static_cast<std::size_t>(value)]);
    });

    GameObject& preview = ui.AddColumn(editor, "Preview", 4);
    UiBuilder::SetSize(preview, 170, -1);
    // The colour sits in an edge of its own: a white point on the white window still shows.
    GameObject& frame = Child(preview, "Color Frame");
    UiBuilder::SetSize(frame, 170, 64);
    Image& edge = frame.AddComponent<Image>();
    edge.SetSprite(UiSprites::RoundedRect(m.smallRadius));
    edge.SetType(Image::Type::Sliced);
    edge.SetColor(ui.theme().colors.border);
    GameObject& swatch = Child(frame, "Color");
    // Two units in from each side: in a frame of 170 by 64 the colour covers 166 by 60 and the
    // rest shows as the border.
    Rt(swatch).Stretch(2);
    Image& color = swatch.AddComponent<Image>();
    color.SetSprite(UiSprites::RoundedRect(m.smallRadius));
    color.SetType(Image::Type::Sliced);
    app.colorPreview = &color;
    app.timePreview = &ui.AddLabel(preview, "", TextRole::Small);
    app.typePreview = &ui.AddLabel(preview, "", TextRole::Small);
    ui.AddSpacer(preview);
    Button& add = Translated(ui.AddButton(preview, "Add", ButtonRole::Primary));
    add.onClick.AddListener([self] {
        if (self) self->AddAnimation();
    });
    // Both pages, example and advanced, are left active here; the component holds each of them and
    // can switch between the two.
    app.advanced = &advanced;
    return app;
}

}  // namespace

void RegisterDeviceAppWindows() {
    // The strings are the keys under which AppWindows holds the builders, so they have to match
    // the names used for these apps elsewhere.
    AppWindows::RegisterBuilder("MyDevices", BuildMyDevices);
    AppWindows::RegisterBuilder("ColorSettings", BuildColorSettings);
}

}  // namespace qx::content
