/*
 * Builds the firmware screen as one object tree with a Bios component on its root. The start-up
 * text and the setup utility are two full-size children; the first starts visible, the second
 * hidden, and Bios gets pointers to both. The setup keys call Bios methods through a Ref, and boot
 * rows come from a builder function that Bios holds as a template. Bios must exist before the
 * setup utility is built, because that step binds the keys to it and tells it where the rows go.
 */
#include <memory>

#include "component/software/os/Bios.h"
#include "component/software/os/BiosAnimation.h"
#include "component/software/os/Installer.h"
#include "component/software/os/OperatingSystem.h"
#include "content/os/SystemScreens.h"
#include "content/sound/SoundLibrary.h"
#include "content/ui/Theme.h"
#include "frame/Localization.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The firmware's two screens in the look of a machine's own setup program: flat colours, a
// title strip, a framed list, keys along the bottom.

namespace qx::content {

using namespace qx::platform;
using component::software::os::Bios;
using component::software::os::BiosAnimation;
using frame::Localization;
using namespace system_screen;

namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kBootText{0.78f, 0.78f, 0.78f, 1};
constexpr Color kBlue{0.0f, 0.12f, 0.52f, 1};
constexpr Color kStrip{0.74f, 0.76f, 0.8f, 1};
constexpr Color kStripText{0.02f, 0.08f, 0.36f, 1};
constexpr Color kFrame{0.5f, 0.58f, 0.85f, 1};
constexpr Color kRow{0.56f, 0.64f, 0.9f, 1};      // unselected rows; the selected one is white
constexpr Color kHelp{0.86f, 0.88f, 0.95f, 1};
constexpr Color kYellow{1.0f, 0.9f, 0.35f, 1};
constexpr int kFont = 22;

// The cast is unchecked: the object must have been made with a RectTransform.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// A flat frame of lines round a box.
void Frame(GameObject& box, Color color, float width = 2) {
    // Top, bottom, left and right, in that order. An edge is stretched between its two anchors, so
    // a size of 0 along it means the full length of the box, and the other number is the
    // thickness. The top edge with {0, 2} is as wide as the box and 2 high.
    struct Edge {
        Vector2 min, max, size;
    } edges[] = {{{0, 1}, {1, 1}, {0, width}}, {{0, 0}, {1, 0}, {0, width}}, {{0, 0}, {0, 1}, {width, 0}}, {{1, 0}, {1, 1}, {width, 0}}};
    for (const Edge& e : edges) {
        GameObject& line = Child(box, "Edge");
        RectTransform& rt = Rt(line);
        rt.SetAnchors(e.min, e.max);
        rt.SetSizeDelta(e.size);
        rt.SetAnchoredPosition({0, 0});
        Image& image = line.AddComponent<Image>();
        image.SetColor(color);
        // Lines ignore the pointer, so a frame cannot take clicks from what it surrounds.
        image.SetRaycastTarget(false);
    }
}

Button& Key(GameObject& parent, const std::string& label) {
    GameObject& go = Child(parent, label);
    auto& size = go.AddComponent<LayoutElement>();
    size.SetPreferredWidth(200);
    size.SetPreferredHeight(48);
    Image& image = go.AddComponent<Image>();
    auto& button = go.AddComponent<Button>();
    // The theme derives the shades for the states; normal and highlighted are then replaced, so
    // these two assignments must come after Shades.
    Selectable::ColorBlock colors = Theme::Get(UiStyle::Desktop).Shades(kStrip);
    colors.normalColor = kStrip;
    colors.highlightedColor = Color::white();
    button.colors = colors;
    button.SetTargetGraphic(&image);
    Text& text = Label(go, label, kFont, kStripText);
    Rt(text.gameObject()).Stretch();
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetFontStyle(FontStyle::Bold);
    return button;
}

// Makes a fresh, unparented row that the caller owns. The row is built without Child, so the layer
// is set by hand on both the row and its label.
std::unique_ptr<GameObject> MakeBootRow() {
    auto row = GameObject::Make<RectTransform>("Boot Entry");
    row->SetLayer(Layers::kUI);
    row->AddComponent<LayoutElement>().SetPreferredHeight(40);
    // The image is fully transparent and serves to give the row an area to click across its whole
    // width, since the label ignores the pointer.
    Image& hit = row->AddComponent<Image>();
    hit.SetColor(Color::clear());
    auto& button = row->AddComponent<Button>();
    // The button does no tinting of its own, which leaves the text colour as the sign of
    // selection.
    button.transition = Selectable::Transition::None;
    GameObject* label = row->CreateChild<RectTransform>("Text");
    label->SetLayer(Layers::kUI);
    Rt(*label).Stretch();
    Rt(*label).SetOffsetMin({16, 0});
    Text& text = label->AddComponent<Text>();
    text.SetFontSize(24);
    text.SetColor(kRow);
    text.SetAlignment(TextAnchor::MiddleLeft);
    // Names are shown letter for letter; angle brackets in one are not read as formatting tags.
    text.SetSupportRichText(false);
    text.SetRaycastTarget(false);
    return row;
}

GameObject& BuildStartup(GameObject& root) {
    GameObject& startup = Child(root, "Startup");
    Rt(startup).Stretch();
    Backdrop(startup, kBlack);
    GameObject& typed = Child(startup, "Start-up Text");
    Rt(typed).Stretch();
    // Leaves 40 at the sides, 36 at the top and 80 at the bottom. The hint line below is centred
    // at 40 and 30 high, so it ends at 55 and stays clear of the typed text.
    Rt(typed).SetOffsetMin({40, 80});
    Rt(typed).SetOffsetMax({-40, -36});
    Text& text = typed.AddComponent<Text>();
    text.SetFontSize(kFont);
    text.SetColor(kBootText);
    text.SetAlignment(TextAnchor::UpperLeft);
    text.SetLineSpacing(1.3f);
    text.SetSupportRichText(false);
    typed.AddComponent<AudioSource>();
    auto& animation = typed.AddComponent<BiosAnimation>();
    // The lines are translated here, once, so a later change of language does not reach a screen
    // already built. The empty string gives a blank line under the heading.
    animation.lines = {Localization::GetText("QX Firmware 1.1"), "",
                       Localization::GetText("Memory test ... OK"),
                       Localization::GetText("Detecting drives ... OK"),
                       Localization::GetText("Looking for a boot drive ...")};
    animation.typingSound = SoundLibrary::Get("Typing");
    // Quick enough that most of it shows in the two seconds before the firmware hands over.
    animation.showSpeed = 0.02f;
    animation.nextLineInterval = 0.25f;

    Text& hint = Label(startup, "Press the power button to enter setup", 18, kYellow);
    // 40 + 450 is the left margin plus half the width, which lines the hint up with the typed text
    // at 40.
    Rt(hint.gameObject()).Place({0, 0}, {900, 30}, {40 + 450, 40});
    hint.SetAlignment(TextAnchor::MiddleLeft);
    return startup;
}

// Needs the live Bios, for the keys' handlers and for selectionParent. Its panels are placed by
// hand from shared numbers: 56 for the title strip, 40 for margins and 130 for the space kept free
// at the bottom.
GameObject& BuildUtility(GameObject& root, Bios& bios) {
    GameObject& utility = Child(root, "Setup");
    Rt(utility).Stretch();
    Backdrop(utility, kBlue);

    GameObject& strip = Child(utility, "Title");
    Rt(strip).SetAnchors({0, 1}, {1, 1});
    // With the pivot on the upper edge the strip hangs down from the top of the screen, 56 high
    // and as wide as its parent.
    Rt(strip).SetPivot({0.5f, 1});
    Rt(strip).SetSizeDelta({0, 56});
    Rt(strip).SetAnchoredPosition({0, 0});
    strip.AddComponent<Image>().SetColor(kStrip);
    Text& title = Label(strip, "QX Firmware Setup Utility", 26, kStripText);
    Rt(title.gameObject()).Stretch();
    title.SetAlignment(TextAnchor::MiddleCenter);
    title.SetFontStyle(FontStyle::Bold);

    // The boot order, framed, on the left; what the keys do on the right.
    GameObject& list = Child(utility, "Boot Order");
    Rt(list).SetAnchors({0, 0}, {0, 1});
    Rt(list).SetPivot({0, 1});
    // The height is given relative to the parent: less the strip, the margin and the bottom space,
    // 226 together. On a parent 1080 high the list is 854 high and runs from 130 up to 984.
    Rt(list).SetSizeDelta({620, -56 - 40 - 130});
    Rt(list).SetAnchoredPosition({40, -56 - 40});
    Frame(list, kFrame);
    Text& heading = Label(list, "Boot Order", kFont, Color::white());
    // 24 + 280 puts the heading's left edge at 24. It covers 12 to 52 below the top of the frame,
    // so the entries, which start at 64, clear it.
    Rt(heading.gameObject()).Place({0, 1}, {560, 40}, {24 + 280, -32});
    heading.SetAlignment(TextAnchor::MiddleLeft);
    heading.SetFontStyle(FontStyle::Bold);
    GameObject& rows = Child(list, "Entries");
    Rt(rows).Stretch();
    Rt(rows).SetOffsetMin({16, 16});
    Rt(rows).SetOffsetMax({-16, -64});
    auto& column = rows.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(4);
    column.SetChildControlSize(true, true);
    column.SetChildForceExpand(true, false);
    column.SetChildAlignment(TextAnchor::UpperLeft);

    GameObject& help = Child(utility, "Help");
    Rt(help).SetAnchors({0, 0}, {1, 1});
    // Starts 24 to the right of the list, at 40 + 620 + 24 = 684. The 130 and the -96 repeat the
    // list's limits, so the two frames line up; change them together.
    Rt(help).SetOffsetMin({40 + 620 + 24, 130});
    Rt(help).SetOffsetMax({-40, -56 - 40});
    Frame(help, kFrame);
    Text& helpText = Label(help, "Select a drive, then move it up or down. The first drive in the list that can be started is started.", 20, kHelp);
    Rt(helpText.gameObject()).Stretch(20);
    helpText.SetAlignment(TextAnchor::UpperLeft);
    helpText.SetLineSpacing(1.2f);

    GameObject& keys = Child(utility, "Keys");
    Rt(keys).SetAnchors({0, 0}, {1, 0});
    Rt(keys).SetPivot({0.5f, 0});
    // 80 less than the parent leaves 40 at either side. The row covers 40 to 104 from the bottom,
    // which keeps it under the frames that begin at 130.
    Rt(keys).SetSizeDelta({-80, 64});
    Rt(keys).SetAnchoredPosition({0, 40});
    auto& row = keys.AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(24);
    row.SetChildAlignment(TextAnchor::MiddleCenter);
    row.SetChildControlSize(true, true);
    // Without forced expansion the keys keep their preferred 200 and sit centred: four keys and
    // three gaps of 24 take 872.
    row.SetChildForceExpand(false, false);
    Ref<Bios> self(&bios);
    // This helper captures by reference and may be used just within this function. The listener
    // inside it outlives the call, so it copies the Ref and the method pointer instead.
    auto bind = [&](const char* label, void (Bios::*action)()) {
        Key(keys, label).onClick.AddListener([self, action] {
            if (self) (self.get()->*action)();
        });
    };
    bind("Move Up", &Bios::MoveUp);
    bind("Move Down", &Bios::MoveDown);
    bind("Save & Exit", &Bios::SaveAndExit);
    bind("Exit", &Bios::Exit);

    // Rows put under this transform are stacked by its layout group, from the top and in child
    // order.
    bios.selectionParent = &rows.transform();
    utility.SetActive(false);
    return utility;
}

}  // namespace

// The caller owns the tree through the returned root. The pointers stored in Bios lead into that
// same tree, so they are of use as long as the root lives.
std::unique_ptr<GameObject> BuildBiosScreen() {
    auto root = MakeRoot("Bios");
    auto& bios = root->AddComponent<Bios>();
    bios.startup = &BuildStartup(*root);
    bios.utility = &BuildUtility(*root, bios);
    // Stores the function, not a row, so a row is made when the template is asked for one.
    bios.selectionTemplate.SetBuilder(MakeBootRow);
    bios.osTemplate = Resources::Load(component::software::os::OperatingSystem::kTemplate);
    bios.installerTemplate = Resources::Load(component::software::os::Installer::kTemplate);
    return root;
}

}  // namespace qx::content
