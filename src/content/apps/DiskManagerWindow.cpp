/*
 * Builds the disk manager's window: a list of drives beside a side area of fixed width. The side
 * area holds three panels laid over one another, for the drive itself, for choosing a clone target
 * and for entering a password; only the first starts active, and DiskManager gets pointers to all
 * three. MakeDiskBlock is the template for a row and wires the row's parts into its DiskBlock. The
 * selected row's face and the padlock are drawn in code on first use and then shared through
 * function statics.
 */
#include <algorithm>
#include <cmath>

#include "component/software/DiskBlock.h"
#include "component/software/DiskManager.h"
#include "content/apps/AppWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/os/SystemSprites.h"
#include "content/ui/UiBuilder.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;
using component::software::DiskBlock;
using component::software::DiskManager;
using tool_window::Child;
using tool_window::Translated;

namespace {

constexpr float kRowHeight = 64;
constexpr float kSideWidth = 270;
constexpr int kNameLimit = 32;  // characters of a drive's name
constexpr Color kDriveColor{0.45f, 0.5f, 0.6f, 1};

RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// Limits a coverage to the range an alpha value can have: -0.3 becomes 0 and 1.4 becomes 1.
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The selected row's face: a light tint of the accent inside an accent edge, nine-sliced. Its
// own colours show through the row's stripe colour, which only multiplies them.
std::shared_ptr<Sprite> SelectedRowSprite(Color accent) {
    // Drawn once and kept for the life of the program, so the accent passed in the first call is
    // the one that stays.
    static std::shared_ptr<Sprite> sprite;
    if (sprite) return sprite;
    // With borders of 8, the nine-slice keeps the corners and stretches only the middle 8 of the
    // 24 pixels. The edge of 2 lies inside the border, so it stays equally thin on a wide row.
    constexpr int kSize = 24, kEdge = 2, kBorder = 8;
    auto t = Texture2D::Create(kSize, kSize);
    t->name = "Selected Drive";
    // 18 parts in a hundred of the way from white to the accent: a channel of 0.5 in the accent
    // becomes 1 - 0.5 * 0.18 = 0.91.
    const Color fill = Color::Lerp(Color::white(), accent, 0.18f);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // True for pixels 0, 1, 22 and 23 on either axis, which gives a closed frame.
            const bool edge = x < kEdge || y < kEdge || x >= kSize - kEdge || y >= kSize - kEdge;
            t->SetPixel(x, y, edge ? accent : fill);
        }
    }
    // Makes the written pixels take effect, so it has to follow the loop. The texture is then
    // moved into the sprite and t must not be used any more.
    t->Apply();
    sprite = Sprite::Create(std::move(t));
    sprite->name = "Selected Drive";
    sprite->border = Vector4(kBorder, kBorder, kBorder, kBorder);
    return sprite;
}

// A padlock drawn in white, for tinting.
std::shared_ptr<Sprite> PadlockSprite() {
    static std::shared_ptr<Sprite> sprite;
    if (sprite) return sprite;
    constexpr int kSize = 32;
    auto t = Texture2D::Create(kSize, kSize);
    t->name = "Padlock";
    // The 32 pixel picture is shown at 20 units, so it is smoothed as it is scaled.
    t->filterMode = FilterMode::Bilinear;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Measured at the pixel's centre, with y growing upwards: the body is centred on (16,
            // 10), and the arc of the shackle on (16, 18).
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float dx = std::abs(px - 16), dy = std::abs(py - 10);
            // The body, a box over the lower half; the shackle, half a ring on two legs above it.
            const float body = std::max(dx - 10, dy - 8);
            const float shackle = py >= 18 ? std::abs(std::hypot(px - 16, py - 18) - 6.5f) - 2 : std::abs(dx - 6.5f) - 2;
            // The two shapes are distances from an outline, negative inside, and the smaller one
            // joins them. Half a pixel either way fades from full to none: pixel (16, 26), with
            // its centre at (16.5, 26.5), lies about 0.015 outside the arc and gets a coverage of
            // about 0.49, while one well inside gets 1.
            const float coverage = Clamp01(0.5f - std::min(body, shackle));
            t->SetPixel(x, y, Color(1, 1, 1, coverage));
        }
    }
    t->Apply();
    sprite = Sprite::Create(std::move(t));
    sprite->name = "Padlock";
    return sprite;
}

// Used for the labels of a row, which are not translated. They ignore the pointer, so a click on
// the text goes to the row's own button.
Text& PlainLabel(const UiBuilder& ui, GameObject& parent, const std::string& text, TextRole role) {
    Text& label = ui.AddLabel(parent, text, role);
    // Drive names come from the player: shown as they are, never as markup.
    label.SetSupportRichText(false);
    label.SetRaycastTarget(false);
    return label;
}

// A row of the list: the drive's icon, "index. name", its use as text and as a bar, and the
// padlock of a locked drive; the whole row is the button that selects it.
std::unique_ptr<GameObject> MakeDiskBlock() {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    const UiPalette& c = ui.theme().colors;
    auto row = GameObject::Make<RectTransform>("Disk Block");
    row->SetLayer(Layers::kUI);
    auto& size = row->AddComponent<LayoutElement>();
    size.SetMinHeight(kRowHeight);
    size.SetPreferredHeight(kRowHeight);
    Image& background = row->AddComponent<Image>();
    background.SetType(Image::Type::Sliced);
    auto& button = row->AddComponent<Button>();
    button.colors = ui.theme().Button(ButtonRole::Flat);
    // The button's colour multiplies the background's, so white at rest lets the stripe colour and
    // the selected face show unchanged; the other states keep the flat button's colours.
    button.colors.normalColor = Color::white();
    button.SetTargetGraphic(&background);
    auto& block = row->AddComponent<DiskBlock>();
    // A plain pointer to the row itself. It stays good when the unique_ptr is returned and moved,
    // since that hands over the object without relocating it.
    block.graphic = row.get();
    block.button = &button;
    block.background = &background;

    GameObject& icon = Child(*row, "Icon");
    Rt(icon).Place({0, 0.5f}, {40, 40}, {m.padding * 0.5f + 20, 0});
    Image& iconImage = icon.AddComponent<Image>();
    iconImage.SetSprite(SystemSprites::AppIcon(SystemSprites::Glyph::Disk, kDriveColor));
    iconImage.SetRaycastTarget(false);

    // The icon ends at half the padding plus 40, so the texts begin 8 after it: with a padding of
    // 16 it covers 8 to 48 and they start at 56.
    const float left = m.padding * 0.5f + 48;
    Text& name = PlainLabel(ui, *row, "", TextRole::Body);
    Rt(name.gameObject()).SetAnchors({0, 0.5f}, {1, 1});
    Rt(name.gameObject()).SetOffsetMin({left, 0});
    // Leaves room for the padlock, which takes the 20 units beyond the padding, and 8 more between
    // the two.
    Rt(name.gameObject()).SetOffsetMax({-(m.padding + 28), -4});
    name.SetAlignment(TextAnchor::LowerLeft);
    name.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    block.nameText = &name;

    Text& info = PlainLabel(ui, *row, "", TextRole::Small);
    Rt(info.gameObject()).SetAnchors({0, 0}, {1, 0.5f});
    Rt(info.gameObject()).SetOffsetMin({left, 4});
    // The usage bar shares the lower half of the row: it takes 120 beyond the padding, so 20
    // remain as a gap.
    Rt(info.gameObject()).SetOffsetMax({-(m.padding + 140), 0});
    info.SetAlignment(TextAnchor::UpperLeft);
    block.infoText = &info;

    GameObject& track = Child(*row, "Usage Track");
    Rt(track).SetAnchors({1, 0.5f}, {1, 0.5f});
    Rt(track).SetPivot({1, 1});
    Rt(track).SetSizeDelta({120, 8});
    // The pivot is the bar's top right corner and the anchor the middle of the right edge, so in a
    // row of 64 the bar runs from 40 to 48 below the top.
    Rt(track).SetAnchoredPosition({-m.padding, -8});
    Image& trackImage = track.AddComponent<Image>();
    trackImage.SetSprite(UiSprites::RoundedRect(4));
    trackImage.SetType(Image::Type::Sliced);
    trackImage.SetColor(c.field);
    trackImage.SetRaycastTarget(false);
    GameObject& used = Child(track, "Usage");
    Rt(used).Stretch();
    // With the pivot on the left edge, a change of horizontal scale fills the bar from the left:
    // at 0.25 the 120 wide track would be covered over its first 30.
    Rt(used).SetPivot({0, 0.5f});
    Image& usedImage = used.AddComponent<Image>();
    usedImage.SetColor(c.accent);
    usedImage.SetRaycastTarget(false);
    block.usage = &used.transform();

    GameObject& lock = Child(*row, "Lock");
    Rt(lock).Place({1, 1}, {20, 20}, {-(m.padding + 10), -(m.padding * 0.5f + 10)});
    Image& lockImage = lock.AddComponent<Image>();
    lockImage.SetSprite(PadlockSprite());
    lockImage.SetColor(c.warning);
    lockImage.SetRaycastTarget(false);
    // Starts hidden; the block holds the object as lockImage and not just its Image, so the whole
    // thing can be switched.
    lock.SetActive(false);
    block.lockImage = &lock;
    return row;
}

GameObject& Panel(const UiBuilder& ui, GameObject& parent, const std::string& name) {
    GameObject& panel = ui.AddColumn(parent, name);
    UiBuilder::SetFlexible(panel, 1, 1);
    return panel;
}

component::software::App& BuildDiskManager(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    const UiPalette& c = ui.theme().colors;
    auto& manager = parts.root->AddComponent<DiskManager>();
    manager.diskTemplate.SetBuilder(MakeDiskBlock);
    manager.selectedSprite = SelectedRowSprite(c.accent);
    Ref<DiskManager> self(&manager);

    GameObject& body = *parts.content;
    auto& row = body.AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(m.padding);
    row.SetChildControlSize(true, true);
    // Both columns get the full height, while the spare width goes to the list alone, as the one
    // with a flexible width.
    row.SetChildForceExpand(false, true);

    UiScrollList list = ui.AddScrollList(body, "Drives");
    UiBuilder::SetFlexible(*list.root, 1, 1);
    manager.diskParent = &list.content->transform();

    // Deliberately without a layout group of its own, or the panels would be lined up one below
    // the other when they are meant to share one place.
    GameObject& side = Child(body, "Side");
    UiBuilder::SetSize(side, kSideWidth, -1);
    // SetSize has just put the LayoutElement there, which is why it is used without a test. The
    // minimum keeps the panels from being narrowed when the list wants more room.
    side.GetComponent<LayoutElement>()->SetMinWidth(kSideWidth);

    // The drive's own panel: its name, lock, format, clone and uptime.
    GameObject& general = Panel(ui, side, "General");
    Rt(general).Stretch();
    Translated(ui.AddLabel(general, "Name", TextRole::Muted));
    GameObject& nameRow = ui.AddRow(general, "Name Row");
    UiBuilder::SetSize(nameRow, -1, m.fieldHeight);
    InputField& name = ui.AddInputField(nameRow, "");
    name.SetCharacterLimit(kNameLimit);
    if (Text* typed = name.textComponent()) typed->SetSupportRichText(false);
    GameObject& frame = Child(name.gameObject(), "Editing");
    Rt(frame).Stretch(-2);
    // The frame is a child of the field but only decorates it, so no layout may move it.
    // Stretch(-2) lets it stand out by 2 on each side, and the outline's radius grows by the same
    // 2 to stay parallel with the field's corners.
    frame.AddComponent<LayoutElement>().SetIgnoreLayout(true);
    Image& frameImage = frame.AddComponent<Image>();
    frameImage.SetSprite(UiSprites::Outline(m.smallRadius + 2, 2));
    frameImage.SetType(Image::Type::Sliced);
    frameImage.SetColor(c.accent);
    frameImage.SetRaycastTarget(false);
    frame.SetActive(false);
    manager.nameImage = &frame;
    manager.nameInput = &name;
    name.onEndEdit.AddListener([self](const std::string& text) {
        if (self) self->OnEndEditName(text);
    });
    Button& rename = Translated(ui.AddButton(nameRow, "Rename", ButtonRole::Secondary));
    rename.onClick.AddListener([self] {
        if (self) self->EditName();
    });

    Button& lock = ui.AddButton(general, "Lock", ButtonRole::Secondary);
    // This caption is not passed through Translated like those of the buttons below; the label
    // itself goes to the manager. The argument true lets the search find it even while it is
    // inactive.
    manager.lockText = lock.gameObject().GetComponentInChildren<Text>(true);
    lock.onClick.AddListener([self] {
        if (self) self->LockDisk();
    });
    Button& format = Translated(ui.AddButton(general, "Format", ButtonRole::Danger));
    manager.formatButton = &format;
    format.onClick.AddListener([self] {
        if (self) self->FormatDisk();
    });
    Translated(ui.AddButton(general, "Clone", ButtonRole::Primary)).onClick.AddListener([self] {
        if (self) self->CloneDisk();
    });
    ui.AddSpacer(general);
    Translated(ui.AddLabel(general, "Uptime", TextRole::Muted));
    manager.uptimeText = &ui.AddLabel(general, "0:00:00:00", TextRole::Heading);
    manager.general = &general;

    // Choosing the drive to copy onto: only the rows that can take the copy stay in the list.
    GameObject& clone = Panel(ui, side, "Clone");
    Rt(clone).Stretch();
    Text& hint = Translated(ui.AddLabel(clone, "Choose the drive to copy onto", TextRole::Body));
    hint.SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    // Two rows high, because the hint wraps in the narrow side area.
    UiBuilder::SetSize(hint.gameObject(), -1, m.rowHeight * 2);
    Translated(ui.AddButton(clone, "Cancel", ButtonRole::Secondary)).onClick.AddListener([self] {
        if (self) self->CancelClone();
    });
    clone.SetActive(false);
    manager.clone = &clone;

    // The password: a new one for an open drive, the drive's own to open a locked one.
    GameObject& encryption = Panel(ui, side, "Encryption");
    Rt(encryption).Stretch();
    Translated(ui.AddLabel(encryption, "Password", TextRole::Muted));
    InputField& password = ui.AddInputField(encryption, "", InputField::ContentType::Password);
    manager.passwordInput = &password;
    // The entry ends with Enter or OK, not whenever the field loses the keyboard: a tap on OK
    // (which takes the keyboard first) or on the window's close button decides nothing by itself.
    password.onSubmit.AddListener([self](const std::string& text) {
        if (self) self->OnEndEditPassword(text);
    });
    // The OK listener needs the field as well as the manager, and may outlive this function's
    // references, so both are held as Refs. The text is read at the moment of the click and not
    // when the listener is made.
    Ref<InputField> passwordField(&password);
    Translated(ui.AddButton(encryption, "OK")).onClick.AddListener([self, passwordField] {
        if (self) self->OnEndEditPassword(passwordField ? passwordField->text() : std::string());
    });
    encryption.SetActive(false);
    manager.encryption = &encryption;
    return manager;
}

}  // namespace

void RegisterDiskManagerWindow() { AppWindows::RegisterBuilder("DiskManager", BuildDiskManager); }

}  // namespace qx::content
