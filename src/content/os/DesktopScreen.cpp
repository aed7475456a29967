/*
 * Builds the object tree of the operating system's screen and hands its parts to the
 * OperatingSystem component. BuildDesktopScreen makes the root and that component first, because
 * the builders it calls next store their pointers in the component as they go. The order of those
 * calls also decides what covers what, since later siblings draw over earlier ones. AddAnimations
 * comes near the end, as it needs the log-in and start-up objects that BuildLogin and BuildStartup
 * leave in os.user and os.startup. File icons and menu items are not made here at once: their
 * builder functions go to templates.
 */
#include <memory>

#include "component/software/FileIcon.h"
#include "component/software/os/OperatingSystem.h"
#include "component/software/os/ReorderableGrid.h"
#include "content/os/DesktopParts.h"
#include "content/os/DesktopPictures.h"
#include "content/os/SystemScreens.h"
#include "content/os/SystemSprites.h"
#include "content/sound/SoundLibrary.h"
#include "content/ui/UiBuilder.h"
#include "frame/LocalizationText.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The operating system's screen, bottom to top: the desktop (its background, one icon per file
// of the boot drive, the area app windows open in, and the top bar with the running app's menu),
// the print dialogs, the shared dialogs, the start-up and log-in screens, the shut-down curtain
// and the error screen. The screen's animator moves between them: "Enter" brings the desktop in,
// "Exit" lowers the curtain, "Error" shows the error screen over everything.

namespace qx::content {

using namespace qx::platform;
using component::software::FileIcon;
using component::software::os::OperatingSystem;
using component::software::os::ReorderableGrid;
using namespace system_screen;

namespace desktop_screen {

// Attaches a LocalizationText that points at this same text and returns the text, so a call can
// wrap the AddLabel that makes the label.
Text& Translated(Text& text) {
    text.gameObject().AddComponent<frame::LocalizationText>().text = &text;
    return text;
}

// Looks for the caption among inactive children too and handles one Text. A button without a Text
// comes back unchanged.
Button& Translated(Button& button) {
    if (Text* caption = button.gameObject().GetComponentInChildren<Text>(true)) Translated(*caption);
    return button;
}

}  // namespace desktop_screen

namespace {

using desktop_screen::Translated;

constexpr float kBarHeight = 40;
// Serves as both the icon's own size and the grid's cell size, so the two can't drift apart. The
// fixed offsets in MakeFileIcon are laid out for a height of 112.
constexpr Vector2 kIconCell{104, 112};
constexpr float kFade = 0.4f;  // s

// The cast is not checked at run time, so the object must have been made with a RectTransform as
// its transform.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// Builder for os.fileIconTemplate. It returns a detached icon that the caller owns, with
// FileIcon's img and nameText already pointing at the children that show the picture and the name.
std::unique_ptr<GameObject> MakeFileIcon() {
    const Theme& theme = Theme::Get(UiStyle::Desktop);
    auto go = GameObject::Make<RectTransform>("File Icon");
    go->SetLayer(Layers::kUI);
    Rt(*go).SetSizeDelta(kIconCell);
    // Picture, name plate and label turn their raycast targets off, so a tap anywhere on the icon
    // lands on this image, on the object that holds FileIcon.
    Image& hit = go->AddComponent<Image>();
    hit.SetSprite(UiSprites::RoundedRect(theme.metrics.smallRadius));
    hit.SetType(Image::Type::Sliced);
    // A button only for its shades: the tap itself is the icon's.
    auto& shades = go->AddComponent<Selectable>();
    Selectable::ColorBlock block = theme.Shades(Color(1, 1, 1, 0.25f));
    // Clear in the normal state, so the cell's plate shows up only when another state's shade
    // applies.
    block.normalColor = Color::clear();
    shades.colors = block;
    shades.SetTargetGraphic(&hit);
    auto& icon = go->AddComponent<FileIcon>();
    GameObject& picture = Child(*go, "Icon");
    // The offset is to the picture's centre: 8 of margin plus half of 64 puts it 40 below the
    // cell's top, and its lower edge at 72.
    Rt(picture).Place({0.5f, 1}, {64, 64}, {0, -8 - 32});
    Image& image = picture.AddComponent<Image>();
    image.SetRaycastTarget(false);
    image.SetPreserveAspect(true);
    icon.img = &image;
    GameObject& name = Child(*go, "Name");
    // Again a centre: 4 of margin plus half of 34 is 21 above the bottom. The plate's top is then
    // 38 up, or 74 down in a cell of 112, which leaves 2 between it and the picture.
    Rt(name).Place({0.5f, 0}, {kIconCell.x - 4, 34}, {0, 4 + 17});
    Image& plate = name.AddComponent<Image>();
    plate.SetSprite(UiSprites::RoundedRect(theme.metrics.smallRadius));
    plate.SetType(Image::Type::Sliced);
    plate.SetColor(Color(0, 0, 0, 0.28f));
    plate.SetRaycastTarget(false);
    GameObject& label = Child(name, "Text");
    Rt(label).Stretch(2);
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(15);
    text.SetColor(Color::white());
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    icon.nameText = &text;
    return go;
}

// Builder for os.menuBarItem. The row sizes its children by their layout values: with icon and
// caption the width is 8 + 22 + 6 + caption + 8, and the LayoutElement sets a minimum of 36.
std::unique_ptr<GameObject> MakeMenuBarItem() {
    const Theme& theme = Theme::Get(UiStyle::Desktop);
    auto go = GameObject::Make<RectTransform>("Menu Item");
    go->SetLayer(Layers::kUI);
    auto& size = go->AddComponent<LayoutElement>();
    size.SetMinWidth(36);
    size.SetPreferredHeight(32);
    auto& row = go->AddComponent<HorizontalLayoutGroup>();
    row.SetPadding({8, 8, 4, 4});
    row.SetSpacing(6);
    row.SetChildAlignment(TextAnchor::MiddleCenter);
    row.SetChildControlSize(true, true);
    row.SetChildForceExpand(false, false);
    Image& background = go->AddComponent<Image>();
    background.SetSprite(UiSprites::RoundedRect(theme.metrics.smallRadius));
    background.SetType(Image::Type::Sliced);
    auto& button = go->AddComponent<Button>();
    button.colors = theme.Button(ButtonRole::Flat);
    button.SetTargetGraphic(&background);
    GameObject& icon = Child(*go, "Icon");
    auto& iconSize = icon.AddComponent<LayoutElement>();
    iconSize.SetPreferredWidth(22);
    iconSize.SetPreferredHeight(22);
    // Icon and caption take no raycasts, so the background, which is the button's target graphic,
    // receives the tap.
    icon.AddComponent<Image>().SetRaycastTarget(false);
    GameObject& label = Child(*go, "Text");
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(theme.metrics.smallSize);
    text.SetColor(theme.colors.text);
    text.SetRaycastTarget(false);
    label.AddComponent<frame::LocalizationText>().text = &text;
    return go;
}

// The desktop proper: background, icons, the app area and the top bar.
GameObject& BuildDesktop(const UiBuilder& ui, GameObject& root, OperatingSystem& os) {
    const UiPalette& c = ui.theme().colors;
    GameObject& desktop = Child(root, "Desktop");
    Rt(desktop).Stretch();
    // The "Desktop" state fades this group's alpha, so the motion depends on the component being
    // here.
    desktop.AddComponent<CanvasGroup>();
    os.desktop = &desktop;

    GameObject& backdrop = Child(desktop, "Background");
    Rt(backdrop).Stretch();
    Image& background = backdrop.AddComponent<Image>();
    // The log-in screen is built with this same picture, so the two match while one fades into the
    // other, as long as neither has been changed.
    background.SetTexture(DesktopPictures::StartingBackground());
    os.background = &background;
    // The list is in index order and a user record keeps an index, so reordering Backgrounds()
    // would change which picture a stored choice shows.
    os.texDesktop = DesktopPictures::Backgrounds();

    GameObject& icons = Child(desktop, "Icons");
    Rt(icons).Stretch(16);
    // Replaces the right and top insets that Stretch(16) set. The top edge lands 40 + 12 = 52
    // below the screen's top, clear of the bar; the app area below uses the same top edge.
    Rt(icons).SetOffsetMax({-16, -kBarHeight - 12});
    auto& grid = icons.AddComponent<GridLayoutGroup>();
    grid.SetCellSize(kIconCell);
    grid.SetSpacing({8, 8});
    grid.SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
    // Icons fill a column downwards before the next column starts to its right.
    grid.SetStartAxis(GridLayoutGroup::Axis::Vertical);
    icons.AddComponent<ReorderableGrid>().dragEnabled = false;
    os.iconParent = &icons.transform();
    os.fileIconTemplate.SetBuilder(MakeFileIcon);
    os.unknownFileSprite = SystemSprites::UnknownFile();

    GameObject& apps = Child(desktop, "Apps");
    Rt(apps).Stretch(12);
    Rt(apps).SetOffsetMax({-12, -kBarHeight - 12});
    os.appParent = &apps.transform();

    GameObject& bar = Child(desktop, "Top Bar");
    // Anchored across the top edge with the pivot on it: a width delta of 0 means the full width
    // of the desktop, and the height of 40 hangs down from the edge.
    Rt(bar).SetAnchors({0, 1}, {1, 1});
    Rt(bar).SetPivot({0.5f, 1});
    Rt(bar).SetSizeDelta({0, kBarHeight});
    Rt(bar).SetAnchoredPosition({0, 0});
    bar.AddComponent<Image>().SetColor(Color(c.panel.r, c.panel.g, c.panel.b, 0.92f));
    auto& barRow = bar.AddComponent<HorizontalLayoutGroup>();
    barRow.SetPadding({16, 16, 0, 0});
    barRow.SetSpacing(8);
    barRow.SetChildAlignment(TextAnchor::MiddleLeft);
    barRow.SetChildControlSize(true, true);
    barRow.SetChildForceExpand(false, false);
    Text& brand = ui.AddLabel(bar, "QXOS", TextRole::Body);
    brand.SetFontStyle(FontStyle::Bold);
    GameObject& menu = ui.AddRow(bar, "Menu Bar", 4);
    menu.SetActive(false);
    os.menuBar = &menu;
    os.menuBarItem.SetBuilder(MakeMenuBarItem);
    return desktop;
}

// Covers the screen while the system shuts down.
GameObject& BuildCurtain(const UiBuilder& ui, GameObject& root) {
    GameObject& curtain = Child(root, "Shut Down");
    Rt(curtain).Stretch();
    curtain.AddComponent<CanvasGroup>();
    Backdrop(curtain, Color(0.04f, 0.05f, 0.08f, 1));
    Text& text = Translated(ui.AddLabel(curtain, "Shutting down...", TextRole::Heading));
    text.SetColor(Color(1, 1, 1, 0.85f));
    text.SetAlignment(TextAnchor::MiddleCenter);
    Rt(text.gameObject()).Stretch();
    // An opaque full-screen cover, so it must stay inactive until the "Shutdown" state shows it.
    curtain.SetActive(false);
    return curtain;
}

// Needs no CanvasGroup, because the "Error" state shows it at once without a fade. It is built
// after the curtain and so covers that too if a fault comes during shut-down.
GameObject& BuildErrorScreen(const UiBuilder& ui, GameObject& root) {
    GameObject& error = Child(root, "Error");
    Rt(error).Stretch();
    Backdrop(error, Color(0.55f, 0.08f, 0.1f, 1));
    GameObject& column = ui.AddColumn(error, "Message", 20);
    Rt(column).Stretch(96);
    column.GetComponent<VerticalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
    Text& face = ui.AddLabel(column, ":(", TextRole::Title);
    face.SetFontSize(96);
    face.SetColor(Color::white());
    Text& title = Translated(ui.AddLabel(column, "System Error", TextRole::Title));
    title.SetColor(Color::white());
    Text& message = Translated(ui.AddLabel(column,
                                           "A problem has been detected and the system has been stopped. Press the power button "
                                           "to switch off.",
                                           TextRole::Body));
    message.SetColor(Color(1, 1, 1, 0.9f));
    error.SetActive(false);
    return error;
}

// The alpha travels in the x component of both vectors, with y and z unused at 0. The target must
// have a CanvasGroup.
Animator::Motion Fade(GameObject& target, float from, float to, float duration) {
    Animator::Motion m;
    m.target = &target.transform();
    m.property = Animator::Property::CanvasGroupAlpha;
    m.from = Vector3(from, 0, 0);
    m.to = Vector3(to, 0, 0);
    m.duration = duration;
    return m;
}

// "Boot" has no motions and changes nothing; it is where the animator rests until a trigger comes.
// The transitions start from "*", so none of the triggers depends on an earlier one having fired.
void AddAnimations(Animator& animator, GameObject& desktop, GameObject& login, GameObject& startup, GameObject& curtain,
                   GameObject& error) {
    animator.unscaledTime = false;
    animator.AddState("Boot");
    Animator::State& enter = animator.AddState("Desktop");
    enter.Show(&desktop);
    enter.motions.push_back(Fade(desktop, 0, 1, kFade));
    enter.motions.push_back(Fade(login, 1, 0, kFade));
    // Hidden after the 0.4 s of its fade, since hiding it at once would cut the fade off. The
    // start-up screen has no fade and goes immediately.
    enter.Hide(&login, kFade);
    enter.Hide(&startup);
    Animator::State& exit = animator.AddState("Shutdown");
    exit.Show(&curtain);
    // Twice the usual fade, 0.8 s. Nothing hides the desktop here; the curtain simply grows opaque
    // above it.
    exit.motions.push_back(Fade(curtain, 0, 1, kFade * 2));
    Animator::State& fault = animator.AddState("Error");
    fault.Show(&error);
    animator.AddTransition("*", "Desktop").When("Enter");
    animator.AddTransition("*", "Shutdown").When("Exit");
    animator.AddTransition("*", "Error").When("Error");
}

}  // namespace

// The caller owns the returned tree. The object pointers stored in OperatingSystem refer to parts
// inside it and are valid only as long as it lives.
std::unique_ptr<GameObject> BuildDesktopScreen() {
    const UiBuilder ui(UiStyle::Desktop);
    auto root = MakeRoot("Operating System");
    Backdrop(*root, Color(0.06f, 0.09f, 0.16f, 1));
    auto& os = root->AddComponent<OperatingSystem>();

    GameObject& desktop = BuildDesktop(ui, *root, os);
    // The "Desktop" state's Show switches it on, so until "Enter" only the root's plain backdrop
    // lies beneath the other layers.
    desktop.SetActive(false);

    GameObject& popups = Child(*root, "Popups");
    Rt(popups).Stretch();
    os.popup = &popups.transform();
    os.printServiceTemplate.SetBuilder(desktop_screen::BuildPrintService);
    GameObject& dialogs = Child(*root, "Dialogs");
    Rt(dialogs).Stretch();
    desktop_screen::BuildDialogs(dialogs, os);

    desktop_screen::BuildStartup(*root, os);
    desktop_screen::BuildLogin(*root, os);
    GameObject& curtain = BuildCurtain(ui, *root);
    GameObject& error = BuildErrorScreen(ui, *root);

    auto& animator = root->AddComponent<Animator>();
    // os.user and os.startup are dereferenced here, so this call must stay after BuildStartup and
    // BuildLogin.
    AddAnimations(animator, desktop, *os.user, *os.startup, curtain, error);
    os.animator = &animator;
    os.errorScreen = &error;

    os.shutdownSound = SoundLibrary::Get("Shutdown");
    os.errorSound = SoundLibrary::Get("ErrorBuzz");
    os.alertSound = SoundLibrary::Get("Alert");
    os.loginFailSound = SoundLibrary::Get("Beep");
    return root;
}

}  // namespace qx::content
