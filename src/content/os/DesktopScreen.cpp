#include <memory>

#include "component/software/FileIcon.h"
#include "component/software/os/OperatingSystem.h"
#include "content/os/SystemScreens.h"
#include "content/os/SystemSprites.h"
#include "content/ui/UiBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The operating system's screen: a top bar with the running app's menu, the desktop with one
// icon per file of the boot drive, the area the app windows open in, and the error screen.

namespace qx::content {

using namespace qx::platform;
using component::software::FileIcon;
using component::software::os::OperatingSystem;
using namespace system_screen;

namespace {

constexpr Color kDesktop{0.16f, 0.42f, 0.7f, 1};
constexpr float kBarHeight = 40;
constexpr Vector2 kIconCell{104, 112};

RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

std::unique_ptr<GameObject> MakeFileIcon() {
    auto go = GameObject::Make<RectTransform>("File Icon");
    go->SetLayer(Layers::kUI);
    Rt(*go).SetSizeDelta(kIconCell);
    Image& hit = go->AddComponent<Image>();
    hit.SetColor(Color::clear());
    auto& icon = go->AddComponent<FileIcon>();
    GameObject& picture = Child(*go, "Icon");
    Rt(picture).Place({0.5f, 1}, {64, 64}, {0, -8 - 32});
    Image& image = picture.AddComponent<Image>();
    image.SetRaycastTarget(false);
    image.SetPreserveAspect(true);
    icon.img = &image;
    GameObject& name = Child(*go, "Name");
    Rt(name).Place({0.5f, 0}, {kIconCell.x, 36}, {0, 4 + 18});
    Text& text = name.AddComponent<Text>();
    text.SetFontSize(15);
    text.SetColor(Color::white());
    text.SetAlignment(TextAnchor::UpperCenter);
    text.SetRaycastTarget(false);
    icon.nameText = &text;
    return go;
}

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
    icon.AddComponent<Image>().SetRaycastTarget(false);
    GameObject& label = Child(*go, "Text");
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(theme.metrics.smallSize);
    text.SetColor(theme.colors.text);
    text.SetRaycastTarget(false);
    return go;
}

}  // namespace

std::unique_ptr<GameObject> BuildDesktopScreen() {
    const UiBuilder ui(UiStyle::Desktop);
    const UiPalette& c = ui.theme().colors;
    auto root = MakeRoot("Operating System");
    auto& os = root->AddComponent<OperatingSystem>();
    Backdrop(*root, kDesktop);

    GameObject& desktop = Child(*root, "Desktop");
    Rt(desktop).Stretch();
    Rt(desktop).SetOffsetMax({0, -kBarHeight});
    desktop.AddComponent<CanvasGroup>();
    os.desktop = &desktop;
    GameObject& icons = Child(desktop, "Icons");
    Rt(icons).Stretch(16);
    auto& grid = icons.AddComponent<GridLayoutGroup>();
    grid.SetCellSize(kIconCell);
    grid.SetSpacing({8, 8});
    grid.SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
    grid.SetStartAxis(GridLayoutGroup::Axis::Vertical);
    os.iconParent = &icons.transform();
    os.fileIconTemplate.SetBuilder(MakeFileIcon);
    os.unknownFileSprite = SystemSprites::UnknownFile();

    GameObject& apps = Child(desktop, "Apps");
    Rt(apps).Stretch();
    os.appParent = &apps.transform();

    GameObject& bar = Child(*root, "Top Bar");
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

    GameObject& error = Child(*root, "Error");
    Rt(error).Stretch();
    Backdrop(error, Color(0.55f, 0.08f, 0.08f, 1));
    Text& message = Label(error, "A problem has been detected and the system has been stopped. Press the power button to switch off.", 24,
                          Color::white());
    Rt(message.gameObject()).Stretch(80);
    message.SetAlignment(TextAnchor::MiddleCenter);
    error.SetActive(false);
    os.errorScreen = &error;
    return root;
}

}  // namespace qx::content
