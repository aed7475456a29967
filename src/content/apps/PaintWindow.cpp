/*
 * Builds the paint window out of three parts: a form for a new picture, a workspace with canvas
 * and palette, and a colour dialog. All three exist from the start, but only the form is active;
 * the Paint component holds the form, the workspace and the dialog, and can switch between them.
 * Widgets report to Paint or ColorPicker through Refs tested before each call. BuildPaint creates
 * the component first, because the helpers fill its fields, and adds the menu entries last.
 */
#include "component/software/ColorPicker.h"
#include "component/software/Paint.h"
#include "component/software/PointerHub.h"
#include "content/apps/AppWindows.h"
#include "content/apps/PictureWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/ui/UiBuilder.h"
#include "frame/Localization.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;
using component::software::ColorPicker;
using component::software::Paint;
using component::software::PointerHub;
using tool_window::Child;
using tool_window::Translated;

namespace {

constexpr float kSwatch = 36;
constexpr Vector2 kDrawArea{380, 380};

// The palette a new Paint starts with, most recent first.
const std::vector<Color>& StartPalette() {
    static const std::vector<Color> colors = {
        {0, 0, 0, 1},       {1, 1, 1, 1},       {0.5f, 0.5f, 0.5f, 1}, {0.9f, 0.1f, 0.1f, 1},
        {1, 0.55f, 0, 1},   {1, 0.9f, 0.1f, 1}, {0.2f, 0.75f, 0.2f, 1}, {0.1f, 0.6f, 0.9f, 1},
        {0.15f, 0.2f, 0.8f, 1}, {0.6f, 0.2f, 0.8f, 1}, {0.95f, 0.45f, 0.7f, 1}, {0.45f, 0.28f, 0.15f, 1},
    };
    return colors;
}

// Unchecked cast: the object must carry a RectTransform.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// Makes one palette entry for the colour template. It sets neither a colour nor a click listener;
// both are left to the code that uses the template.
std::unique_ptr<GameObject> MakeSwatch() {
    auto swatch = GameObject::Make<RectTransform>("Color");
    swatch->SetLayer(Layers::kUI);
    Image& image = swatch->AddComponent<Image>();
    image.SetSprite(UiSprites::RoundedRect(4));
    image.SetType(Image::Type::Sliced);
    auto& button = swatch->AddComponent<Button>();
    button.SetTargetGraphic(&image);
    // The swatch shows its colour as it is: pressing only dims it.
    Selectable::ColorBlock shades;
    // The tint multiplies the image's colour: white leaves it unchanged, while 0.8 turns a pressed
    // red of 0.9 into 0.72. Any other tint would misstate the colour on offer.
    shades.normalColor = shades.highlightedColor = shades.selectedColor = Color::white();
    shades.pressedColor = Color(0.8f, 0.8f, 0.8f, 1);
    button.colors = shades;
    return swatch;
}

// The new-picture form: the size, two presets and the create button.
void BuildNewDocument(const UiBuilder& ui, GameObject& body, Paint& paint) {
    const UiMetrics& m = ui.theme().metrics;
    GameObject& form = ui.AddColumn(body, "New Document", m.spacing * 1.5f, m.padding);
    Rt(form).Place({0.5f, 0.5f}, {360, 300});
    form.GetComponent<VerticalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleCenter);
    Translated(ui.AddLabel(form, "New picture", TextRole::Heading));
    Ref<Paint> self(&paint);

    GameObject& sizeRow = ui.AddRow(form, "Size");
    UiBuilder::SetSize(sizeRow, -1, m.fieldHeight);
    // The integer type keeps letters out, but a field can still be empty, so its text is not yet a
    // usable size.
    InputField& width = ui.AddInputField(sizeRow, "Width", InputField::ContentType::IntegerNumber);
    ui.AddLabel(sizeRow, "x").SetRaycastTarget(false);
    InputField& height = ui.AddInputField(sizeRow, "Height", InputField::ContentType::IntegerNumber);
    // Both fields share one handler without arguments, so a change to either makes the component
    // look at the size as a whole, through the two fields stored below.
    for (InputField* field : {&width, &height}) {
        if (auto* hint = dynamic_cast<Text*>(field->placeholder())) Translated(*hint);
        field->onValueChanged.AddListener([self](const std::string&) {
            if (self) self->OnValueChangedSize();
        });
    }
    paint.canvasWidthInput = &width;
    paint.canvasHeightInput = &height;

    GameObject& presets = ui.AddRow(form, "Presets");
    UiBuilder::SetSize(presets, -1, m.buttonHeight);
    // The labels are only text. What reaches ApplyPreset is the index, 0 for the first and 1 for
    // the second, so their order must match the sizes the component uses.
    const char* labels[] = {"32 x 32", "32 x 70"};
    for (int i = 0; i < 2; ++i) {
        ui.AddButton(presets, labels[i], ButtonRole::Secondary).onClick.AddListener([self, i] {
            if (self) self->ApplyPreset(i);
        });
    }
    Button& create = Translated(ui.AddButton(form, "Create", ButtonRole::Primary));
    create.onClick.AddListener([self] {
        if (self) self->Create();
    });
    // Both size fields start empty, so there is nothing to create yet; the component holds the
    // button and can enable it.
    create.SetInteractable(false);
    paint.createButton = &create;
    paint.newDocument = &form;
}

// The colour dialog over the whole window, hidden until asked for.
ColorPicker& BuildColorPicker(const UiBuilder& ui, GameObject& window) {
    const UiMetrics& m = ui.theme().metrics;
    // The dialog hangs from the window's root and not from its content. Its stretched image is a
    // raycast target, so clicks beside the panel stop there and do not reach the canvas.
    GameObject& scrim = Child(window, "Color Picker");
    Rt(scrim).Stretch();
    scrim.AddComponent<Image>().SetColor(ui.theme().colors.scrim);
    auto& picker = scrim.AddComponent<ColorPicker>();
    Ref<ColorPicker> self(&picker);

    GameObject& panel = ui.AddPanel(scrim, "Dialog", true);
    Rt(panel).Place({0.5f, 0.5f}, {420, 340});
    GameObject& column = ui.AddColumn(panel, "Column", m.spacing, m.padding);
    Rt(column).Stretch();
    Translated(ui.AddLabel(column, "Pick color", TextRole::Heading));
    GameObject& swatch = Child(column, "Preview");
    UiBuilder::SetSize(swatch, -1, 48);
    Image& preview = swatch.AddComponent<Image>();
    preview.SetSprite(UiSprites::RoundedRect(m.smallRadius));
    preview.SetType(Image::Type::Sliced);
    picker.preview = &preview;

    // These arrays run in parallel, with 0 for red, 1 for green and 2 for blue. The first two hold
    // the addresses of the picker's fields, so the loop can fill them; changing the order of one
    // array alone would wire a slider to the wrong channel.
    Ref<Slider>* sliders[] = {&picker.redSlider, &picker.greenSlider, &picker.blueSlider};
    Ref<Text>* texts[] = {&picker.redText, &picker.greenText, &picker.blueText};
    void (ColorPicker::*handlers[])(float) = {&ColorPicker::OnValueChangedRed, &ColorPicker::OnValueChangedGreen,
                                             &ColorPicker::OnValueChangedBlue};
    // The starting texts match the sliders' starting value of 0.
    const char* names[] = {"R:0", "G:0", "B:0"};
    for (int i = 0; i < 3; ++i) {
        GameObject& row = ui.AddRow(column, "Channel");
        UiBuilder::SetSize(row, -1, m.sliderHeight);
        Text& label = ui.AddLabel(row, names[i]);
        UiBuilder::SetSize(label.gameObject(), 64, -1);
        Slider& slider = ui.AddSlider(row, 0, 1, 0);
        UiBuilder::SetFlexible(slider.gameObject(), 1, 0);
        // A copy for the listener to keep, since the handlers array is gone once this function
        // returns.
        auto handler = handlers[i];
        slider.onValueChanged.AddListener([self, handler](float v) {
            if (self) (self.get()->*handler)(v);
        });
        *sliders[i] = &slider;
        *texts[i] = &label;
    }
    InputField& hex = ui.AddInputField(column, "#000000");
    // The hex text is handed over when editing ends, so half-typed values such as "#12" are not
    // sent at each keystroke.
    hex.onEndEdit.AddListener([self](const std::string& text) {
        if (self) self->OnEndEditHex(text);
    });
    picker.hexInput = &hex;

    GameObject& buttons = ui.AddRow(column, "Buttons");
    UiBuilder::SetSize(buttons, -1, m.buttonHeight);
    buttons.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleRight);
    ui.AddSpacer(buttons);
    Translated(ui.AddButton(buttons, "Cancel", ButtonRole::Secondary)).onClick.AddListener([self] {
        if (self) self->Cancel();
    });
    Translated(ui.AddButton(buttons, "OK", ButtonRole::Primary)).onClick.AddListener([self] {
        if (self) self->Set();
    });
    // Switched off only after everything is in place; the component remains reachable through the
    // returned reference.
    scrim.SetActive(false);
    return picker;
}

// The drawing surface on the left, the palette on the right.
void BuildWorkspace(const UiBuilder& ui, GameObject& body, Paint& paint) {
    const UiMetrics& m = ui.theme().metrics;
    GameObject& area = Child(body, "Workspace");
    Rt(area).Stretch();
    Ref<Paint> self(&paint);

    GameObject& board = Child(area, "Board");
    // The board is the canvas plus one spacing on each side, and its centre lies half its width
    // from the left edge, so it starts at 0. With a spacing of 8 it is 396 wide and centred at
    // 198.
    Rt(board).Place({0, 0.5f}, kDrawArea + Vector2(2 * m.spacing), {kDrawArea.x * 0.5f + m.spacing, 0});
    Image& backdrop = board.AddComponent<Image>();
    backdrop.SetSprite(UiSprites::RoundedRect(m.smallRadius));
    backdrop.SetType(Image::Type::Sliced);
    backdrop.SetColor(ui.theme().colors.field);
    GameObject& surface = Child(board, "Canvas");
    Rt(surface).Place({0.5f, 0.5f}, kDrawArea);
    // The image stays a raycast target, which lets the PointerHub on the same object receive the
    // pointer.
    Image& display = surface.AddComponent<Image>();
    paint.display = &display;
    paint.canvasTransform = &Rt(surface);
    paint.canvas = &surface.AddComponent<PointerHub>();
    // Must equal the size of the surface placed above; both come from one constant, so change the
    // constant and not one use.
    paint.drawArea = kDrawArea;

    GameObject& side = ui.AddColumn(area, "Tools", m.spacing, 0);
    RectTransform& sideRect = Rt(side);
    sideRect.SetAnchorMin({0, 0});
    sideRect.SetAnchorMax({1, 1});
    // Leaves two spacings between board and tools: with a spacing of 8 the board ends at 396 and
    // the tools begin at 380 + 32 = 412.
    sideRect.SetOffsetMin({kDrawArea.x + 4 * m.spacing, 0});
    sideRect.SetOffsetMax({0, 0});
    Translated(ui.AddLabel(side, "Colors", TextRole::Muted));
    GameObject& palette = Child(side, "Palette");
    // Room for three rows of swatches, 3 * (36 + 8) = 132 with a spacing of 8. That holds the
    // twelve starting colours as long as at least four fit side by side.
    UiBuilder::SetSize(palette, -1, 3 * (kSwatch + m.spacing));
    auto& grid = palette.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({kSwatch, kSwatch});
    grid.SetSpacing({m.spacing, m.spacing});
    paint.colorParent = &palette.transform();
    paint.colorTemplate.SetBuilder(MakeSwatch);
    paint.allColors = StartPalette();
    Translated(ui.AddButton(side, "Pick color", ButtonRole::Secondary)).onClick.AddListener([self] {
        if (self) self->PickColor();
    });
    ui.AddSpacer(side);
    // The workspace covers the same content area as the form, so it stays inactive while the form
    // is in use.
    area.SetActive(false);
    paint.workspace = &area;
}

component::software::App& BuildPaint(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    auto& paint = parts.root->AddComponent<Paint>();
    BuildNewDocument(ui, *parts.content, paint);
    BuildWorkspace(ui, *parts.content, paint);
    paint.colorPicker = &BuildColorPicker(ui, *parts.root);

    Ref<Paint> self(&paint);
    // Makes a menu entry from a text key and a member function. The text is looked up once, while
    // the window is being built. The inner lambda copies the Ref and the action, so the entry
    // works after this helper is gone.
    const auto entry = [self](const char* key, void (Paint::*action)()) {
        return component::software::MenuItem{nullptr, frame::Localization::GetText(key), [self, action] {
                                                  if (self) (self.get()->*action)();
                                              }};
    };
    // The last entry calls the same method as the button beside the palette, so both open the
    // dialog by one path.
    paint.MenuBar = {entry("Save", &Paint::Save), entry("Print", &Paint::PrintPicture),
                     entry("Import", &Paint::OpenLocalFile), entry("Pick color", &Paint::PickColor)};
    return paint;
}

}  // namespace

void RegisterPaintWindow() { AppWindows::RegisterBuilder("Paint", BuildPaint); }

// One call registers all the picture-related windows; a new window of this group needs its own
// call here to become available.
void RegisterPictureWindows() {
    RegisterPaintWindow();
    RegisterAnimatorWindow();
    RegisterVirusWindow();
    RegisterBrowserWindow();
}

}  // namespace qx::content
