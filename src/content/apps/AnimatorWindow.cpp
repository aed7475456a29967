/*
 * Lays out the Animator app's window in three columns: the frame list with its editing buttons,
 * the selected picture, and a playing preview with a speed slider. BuildAnimator puts the app
 * component on the window first, then builds the widgets, hands the app pointers to them and binds
 * their events to its methods. The frames in the list are not made here; the app receives
 * MakeFrame as the builder of its frame template. The layout code keeps no state of its own, so
 * after building, everything runs through the app component.
 */
#include "component/software/Animator.h"
#include "content/apps/AppWindows.h"
#include "content/apps/PictureWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/ui/UiBuilder.h"
#include "frame/Localization.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;
using tool_window::Child;
using tool_window::Translated;
using AnimatorApp = component::software::Animator;

namespace {

constexpr float kFrameSize = 72;
constexpr float kListWidth = 120;
constexpr float kMinFps = 1, kMaxFps = 30, kStartFps = 5;

// An unchecked cast: the object must have been made with a RectTransform.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// A frame of the list: its outline (first), the picture inside, the whole a button.
std::unique_ptr<GameObject> MakeFrame() {
    auto frame = GameObject::Make<RectTransform>("Frame");
    frame->SetLayer(Layers::kUI);
    auto& size = frame->AddComponent<LayoutElement>();
    // The minimum equals the preferred height, so a long list scrolls instead of squeezing its
    // frames.
    size.SetMinHeight(kFrameSize);
    size.SetPreferredHeight(kFrameSize);
    Image& hit = frame->AddComponent<Image>();
    // A nearly clear surface that gives the button something to hit over the whole frame. The
    // outline and the picture switch their raycasts off, so presses on them reach it.
    hit.SetColor(Color(1, 1, 1, 0.01f));
    frame->AddComponent<Button>().SetTargetGraphic(&hit);

    GameObject& outline = Child(*frame, "Outline");
    Rt(outline).Stretch();
    Image& line = outline.AddComponent<Image>();
    line.SetSprite(UiSprites::Outline(4, 3));
    line.SetType(Image::Type::Sliced);
    line.SetColor(Color(0.82f, 0.84f, 0.88f, 1));
    line.SetRaycastTarget(false);

    GameObject& picture = Child(*frame, "Picture");
    // A margin of 6 on each side leaves 60 of the 72 units of height for the picture.
    Rt(picture).Stretch(6);
    Image& image = picture.AddComponent<Image>();
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return frame;
}

// Makes a dark rounded backdrop with a picture inside and returns the inner picture, not the
// backdrop. As the picture keeps its aspect, the backdrop shows as bars beside or above a frame of
// another shape.
Image& AddView(const UiBuilder& ui, GameObject& parent, const std::string& name) {
    GameObject& view = Child(parent, name);
    UiBuilder::SetFlexible(view, 1, 1);
    Image& back = view.AddComponent<Image>();
    back.SetSprite(UiSprites::RoundedRect(ui.theme().metrics.smallRadius));
    back.SetType(Image::Type::Sliced);
    back.SetColor(Color(0.12f, 0.13f, 0.16f, 1));
    GameObject& picture = Child(view, "Picture");
    Rt(picture).Stretch(8);
    Image& image = picture.AddComponent<Image>();
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

component::software::App& BuildAnimator(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    // Added before any widget, because the listeners below capture a handle to it.
    auto& animator = parts.root->AddComponent<AnimatorApp>();
    // Passes the function itself; a frame is built when the template is used, not here.
    animator.frameTemplate.SetBuilder(MakeFrame);
    Ref<AnimatorApp> self(&animator);
    // Connects a button to a method of the app and returns the button's address, so that wiring
    // and storing fit in one expression. The handle is tested at each click, as the button may
    // outlast the app.
    const auto bind = [self](Button& button, void (AnimatorApp::*action)()) {
        button.onClick.AddListener([self, action] {
            if (self) (self.get()->*action)();
        });
        return &button;
    };

    GameObject& body = *parts.content;
    auto& row = body.AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(m.spacing * 1.5f);
    row.SetChildControlSize(true, true);
    // Columns are stretched to the full height but not in width; their widths come from the sizes
    // and weights given below.
    row.SetChildForceExpand(false, true);

    GameObject& side = ui.AddColumn(body, "Frames", m.spacing, 0);
    // Fixes this column at 120 + 40 = 160 wide. The other two share what remains by their weights
    // 2 and 1, so 600 units would split into 400 and 200.
    UiBuilder::SetSize(side, kListWidth + 40, -1);
    UiScrollList list = ui.AddScrollList(side, "List");
    UiBuilder::SetFlexible(*list.root, 1, 1);
    // Frames go under the scrolled content; under the list's root they would stay put while
    // scrolling.
    animator.frameParent = &list.content->transform();
    // The returned pointer is dropped here, while the move and remove buttons are also stored on
    // the app.
    bind(Translated(ui.AddButton(side, "Add frame", ButtonRole::Primary)), &AnimatorApp::AddFrame);
    animator.moveUpButton = bind(Translated(ui.AddButton(side, "Move Up", ButtonRole::Secondary)), &AnimatorApp::MoveUp);
    animator.moveDownButton = bind(Translated(ui.AddButton(side, "Move Down", ButtonRole::Secondary)), &AnimatorApp::MoveDown);
    animator.removeButton = bind(Translated(ui.AddButton(side, "Remove", ButtonRole::Danger)), &AnimatorApp::RemoveFrame);

    GameObject& middle = ui.AddColumn(body, "Canvas", m.spacing, 0);
    UiBuilder::SetFlexible(middle, 2, 1);
    Translated(ui.AddLabel(middle, "Frame", TextRole::Muted));
    animator.canvas = &AddView(ui, middle, "Selected");

    GameObject& right = ui.AddColumn(body, "Preview", m.spacing, 0);
    UiBuilder::SetFlexible(right, 1, 1);
    Translated(ui.AddLabel(right, "Preview", TextRole::Muted));
    animator.preview = &AddView(ui, right, "Playing");
    // The text repeats kStartFps by hand, so change both together.
    Text& fps = ui.AddLabel(right, "5 FPS");
    animator.fpsText = &fps;
    Slider& slider = ui.AddSlider(right, kMinFps, kMaxFps, kStartFps);
    slider.onValueChanged.AddListener([self](float v) {
        if (self) self->OnValueChangedFps(v);
    });
    animator.fpsSlider = &slider;
    // Set directly, because the slider already had its start value when the listener was attached
    // and does not report it.
    animator.fps = kStartFps;

    // Makes a menu entry whose caption is looked up once, while the window is being built, and
    // whose action tests the handle like the buttons do.
    const auto entry = [self](const char* key, void (AnimatorApp::*action)()) {
        return component::software::MenuItem{nullptr, frame::Localization::GetText(key), [self, action] {
                                                  if (self) (self.get()->*action)();
                                              }};
    };
    animator.MenuBar = {entry("Save", &AnimatorApp::Save), entry("Upload", &AnimatorApp::Upload)};
    return animator;
}

}  // namespace

// The name must equal the app's appName in the catalogue, since AppWindows::Build finds the
// builder by it.
void RegisterAnimatorWindow() { AppWindows::RegisterBuilder("Animator", BuildAnimator); }

}  // namespace qx::content
