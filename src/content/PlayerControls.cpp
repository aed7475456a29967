/*
 * Builds the player's on-screen controls in code and links them to the world components that act
 * on them. BuildPlayerControls first finds or adds the Raycast, because the distance control and
 * the toolbar are both handed it, then adds the context buttons, the touch and desktop groups, and
 * finally the ControlRig and shortcuts that point at the finished pieces. BuildMovementControls
 * reuses the same touch and help builders without the room's tools. The links are plain pointers
 * between scene objects, so the pieces have to live as long as the components that refer to them.
 * The two wiring templates are registered on first use, which the toolbar triggers.
 */
#include "content/PlayerControls.h"

#include <string>

#include "component/ConnectLine.h"
#include "content/RoomHud.h"
#include "content/ToolIcons.h"
#include "content/devices/DeviceKinds.h"
#include "content/ui/UiBuilder.h"
#include "frame/Localization.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "world/ButtonHandler.h"
#include "world/ControlRig.h"
#include "world/DesktopShortcuts.h"
#include "world/Functions.h"
#include "world/InteractManager.h"
#include "world/Joystick.h"
#include "world/Player.h"
#include "world/Raycast.h"
#include "world/TouchPad.h"
#include "world/TouchSurface.h"

namespace qx::content {

using namespace qx::platform;
using frame::Localization;

namespace {

// The context buttons the room offers (each named after its interaction id).
constexpr const char* kInteractionIds[] = {"Sit", kZoomInteraction};

// At this value a drag of 200 pixels turns the view by 30 degrees.
constexpr float kLookPadSensitivity = 0.15f;  // degrees per pixel at the player's sensitivity 1

// Dereferences without a check, so the object must already have a RectTransform; those made by
// Child do.
RectTransform& Rt(GameObject& go) { return *RectTransform::Of(go); }

// Copies the parent's layer, so that what is built under an object on the UI layer is on that
// layer too, which the pointer ray set up in BuildPlayerControls leaves out.
GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject* go = parent.CreateChild<RectTransform>(name);
    go->SetLayer(parent.layer());
    return *go;
}

// A null sprite with a clear colour and `touchable` true gives an invisible area that still
// receives the pointer; the touch surface and the distance strip rely on this. Decorations pass
// false so that presses reach what lies behind them.
Image& Picture(GameObject& go, std::shared_ptr<Sprite> sprite, Color color, bool touchable) {
    Image& image = go.AddComponent<Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    image.SetRaycastTarget(touchable);
    return image;
}

// An icon button of the toolbar; returns the icon, which the toolbar swaps and tints.
Image& ToolButton(const UiBuilder& ui, GameObject& bar, const char* name, ToolIcon icon, void (world::Functions::*press)(),
                  world::Functions& functions) {
    // The Menu icon is just a placeholder; its sprite is replaced below.
    Button& button = ui.AddIconButton(bar, UiIcon::Menu, ButtonRole::Secondary);
    button.gameObject().SetName(name);
    Image* glyph = button.gameObject().GetComponentInChildren<Image>(true);
    // The search can also return the button's own background image, so the loop picks an image
    // that sits on another object. If there are several, the last one wins; if there are none, the
    // first image found is kept.
    for (Image* image : button.gameObject().GetComponentsInChildren<Image>(true)) {
        if (&image->gameObject() != &button.gameObject()) glyph = image;
    }
    glyph->SetSprite(ToolIconSprite(icon));
    glyph->SetColor(Color::white());
    // The listener holds a Ref instead of the bare reference and tests it on each click, so a
    // click after the Functions component is gone does nothing.
    Ref<world::Functions> target(&functions);
    button.onClick.AddListener([target, press] {
        if (target) ((*target).*press)();
    });
    return *glyph;
}

// The Functions component sits on the bar itself. This fills in out.toolbar and returns the
// component, which the caller stores in out.functions.
world::Functions& BuildToolbar(const UiBuilder& ui, GameObject& others, world::Raycast& raycast, PlayerControls& out) {
    GameObject& bar = ui.AddColumn(others, "Toolbar", 8, 0);
    UiBuilder::FitToContent(bar);
    Rt(bar).SetPivot({0, 0.5f});
    // Six buttons of 52 with five gaps of 8 come to 352 high. The 8 is the spacing given to
    // AddColumn above, and the 6 is the number of ToolButton calls below, so keep them in step.
    Rt(bar).Place({0, 0.5f}, {52, 6 * 52 + 5 * 8}, {20, 0});
    auto& f = bar.AddComponent<world::Functions>();
    f.raycast = &raycast;
    // These are the alternative pictures for the icons that change with the state. The buttons
    // below start with one picture of their set, such as Unlock or WiringOff; Remove Mode has no
    // alternative here.
    f.zoomInSprite = ToolIconSprite(ToolIcon::ZoomIn);
    f.zoomOutSprite = ToolIconSprite(ToolIcon::ZoomOut);
    f.lockSprite = ToolIconSprite(ToolIcon::Lock);
    f.unlockSprite = ToolIconSprite(ToolIcon::Unlock);
    f.selectSprite = ToolIconSprite(ToolIcon::Select);
    f.selectMonitorSprite = ToolIconSprite(ToolIcon::SelectMonitor);
    f.selectCaseSprite = ToolIconSprite(ToolIcon::SelectCase);
    f.autoOnSprite = ToolIconSprite(ToolIcon::AutoOn);
    f.autoOffSprite = ToolIconSprite(ToolIcon::AutoOff);
    f.visualWiringOn = ToolIconSprite(ToolIcon::WiringOn);
    f.visualWiringOff = ToolIconSprite(ToolIcon::WiringOff);
    f.zoomImage = &ToolButton(ui, bar, "Zoom", ToolIcon::ZoomIn, &world::Functions::Zoom, f);
    f.lockRotationImage = &ToolButton(ui, bar, "Lock Rotation", ToolIcon::Unlock, &world::Functions::LockRotation, f);
    f.removeModeImage = &ToolButton(ui, bar, "Remove Mode", ToolIcon::Remove, &world::Functions::RemoveMode, f);
    f.autoRotationImage = &ToolButton(ui, bar, "Auto Rotation", ToolIcon::AutoOff, &world::Functions::AutoRotation, f);
    f.configurationImage = &ToolButton(ui, bar, "Configuration", ToolIcon::Select, &world::Functions::Configuration, f);
    f.visualWiring = &ToolButton(ui, bar, "Visual Wiring", ToolIcon::WiringOff, &world::Functions::VisualWiring, f);
    f.connectLine = &ConnectLineTemplate();
    f.signalParticle = &SignalTemplate();
    out.toolbar = &bar;
    return f;
}

// The carry distance: a scroll strip (drag it, or turn the wheel over it) beside a bar that
// fills as the carried part goes farther.
void BuildDistanceControl(const UiBuilder& ui, GameObject& others, world::Raycast& raycast) {
    const UiPalette& colors = ui.theme().colors;
    constexpr float kHeight = 300, kWidth = 64;
    GameObject& panel = ui.AddPanel(others, "Distance", true);
    Rt(panel).SetPivot({1, 0.5f});
    Rt(panel).Place({1, 0.5f}, {kWidth, kHeight}, {-20, 0});

    GameObject& track = Child(panel, "Bar");
    // The bar is anchored to the panel's full height and inset by 14 at both ends, so it is 8 wide
    // and 300 - 28 = 272 high.
    Rt(track).SetAnchors({0.5f, 0}, {0.5f, 1});
    Rt(track).SetOffsetMin({-4, 14});
    Rt(track).SetOffsetMax({4, -14});
    Picture(track, UiSprites::RoundedRect(4), colors.field, false);
    GameObject& fill = Child(track, "Fill");
    Rt(fill).Stretch();
    Picture(fill, UiSprites::RoundedRect(4), colors.accent, false);
    auto& slider = track.AddComponent<Slider>();
    slider.SetDirection(Slider::Direction::TopToBottom);
    slider.SetFillRect(&Rt(fill));
    // The bar is a display and takes no input of its own; dragging is left to the scroll strip
    // laid over it.
    slider.SetInteractable(false);

    GameObject& view = Child(panel, "Scroll");
    Rt(view).Stretch();
    // Clear, so the bar behind stays visible, yet touchable, so that the ScrollRect below has a
    // surface to be dragged on.
    Picture(view, nullptr, Color::clear(), true);
    view.AddComponent<RectMask2D>();
    GameObject& content = Child(view, "Content");
    RectTransform& contentRect = Rt(content);
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    // The content is 900 high in a view of 300, which leaves 600 of travel. The anchors stretch it
    // sideways, so a width of 0 here means as wide as the view.
    contentRect.SetSizeDelta({0, 3 * kHeight});
    contentRect.SetAnchoredPosition({0, 0});
    // Notches that slide with the finger, so the strip shows that it moves.
    for (int i = 0; i < 18; ++i) {
        GameObject& notch = Child(content, "Notch");
        Rt(notch).SetAnchors({0, 1}, {1, 1});
        Rt(notch).SetSizeDelta({-40, 2});
        // The notches run from -25 to -875 in steps of 50, so 18 of them cover the 900 of content
        // with half a step left at both ends. A change to the content height needs a new count.
        Rt(notch).SetAnchoredPosition({0, -25.0f - 50.0f * static_cast<float>(i)});
        Picture(notch, nullptr, Color(1, 1, 1, 0.25f), false);
    }
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.SetContent(&contentRect);
    scroll.horizontal = false;
    scroll.vertical = true;
    // Clamped movement without inertia makes the strip stop with the finger and hold at its ends,
    // so the carry distance does not drift on after a drag.
    scroll.movementType = ScrollRect::MovementType::Clamped;
    scroll.inertia = false;

    // The Raycast gets the whole panel as well as the strip and the bar, so it can address the
    // control as one object.
    raycast.distanceObj = &panel;
    raycast.distanceScroll = &scroll;
    raycast.distanceSlider = &slider;
}

void BuildContextButtons(const UiBuilder& ui, GameObject& others, PlayerControls& out) {
    GameObject& row = ui.AddRow(others, "Context Buttons", 12, 0);
    UiBuilder::FitToContent(row);
    Rt(row).SetPivot({0.5f, 0});
    Rt(row).Place({0.5f, 0}, {400, 52}, {0, 110});
    auto& manager = row.AddComponent<world::InteractManager>();
    for (const char* id : kInteractionIds) {
        Button& button = ui.AddButton(row, Localization::GetText(id), ButtonRole::Primary);
        // The label shows the translated text while the object keeps the untranslated id, so
        // finding a button by name does not depend on the language.
        button.gameObject().SetName(id);
        // The selections follow the order of kInteractionIds.
        manager.selections.emplace_back(&button);
    }
    out.interactions = &manager;
}

void BuildMobileControls(const UiBuilder& ui, GameObject& group) {
    const UiPalette& colors = ui.theme().colors;

    // The look pad: the lower right of the screen, faintly outlined.
    GameObject& pad = Child(group, "Look Pad");
    // Anchored by fractions with zero offsets, so the pad scales with its group: in a group of
    // 1000 by 600 it covers 380 by 330.
    Rt(pad).SetAnchors({0.62f, 0}, {1, 0.55f});
    Rt(pad).SetOffsetMin({0, 0});
    Rt(pad).SetOffsetMax({0, 0});
    Picture(pad, UiSprites::Outline(16, 2), Color(1, 1, 1, 0.12f), true);
    auto& look = pad.AddComponent<world::TouchPad>();
    look.sensitivity = kLookPadSensitivity;

    // The joystick, lower left.
    GameObject& stick = Child(group, "Joystick");
    Rt(stick).Place({0, 0}, {180, 180}, {150, 150});
    Picture(stick, UiSprites::Circle(), Color(colors.panel.r, colors.panel.g, colors.panel.b, 0.45f), true);
    GameObject& knob = Child(stick, "Knob");
    Rt(knob).Place({0.5f, 0.5f}, {76, 76});
    // The knob does not take the pointer, so a press on it lands on the base, which carries the
    // Joystick.
    Picture(knob, UiSprites::Circle(), Color(1, 1, 1, 0.8f), false);
    auto& joystick = stick.AddComponent<world::Joystick>();
    joystick.handle = &Rt(knob);
    joystick.range = 60;

    // The run button, above the look pad in the corner.
    GameObject& run = Child(group, "Run");
    // This lies within the look pad's corner. It is created after the pad, so it is drawn on top
    // and gets the press first; creating it earlier would let the pad cover it.
    Rt(run).Place({1, 0}, {96, 96}, {-90, 90});
    // The picture itself stays white because its colour comes from the tint that CrossFadeColor
    // applies below and from the two colours given to the ButtonHandler.
    Image& back = Picture(run, UiSprites::Circle(), Color::white(), true);
    GameObject& glyph = Child(run, "Icon");
    Rt(glyph).Place({0.5f, 0.5f}, {48, 48});
    Picture(glyph, ToolIconSprite(ToolIcon::Run), colors.text, false);
    auto& hold = run.AddComponent<world::ButtonHandler>();
    hold.Name = "Run";
    hold.graphic = &back;
    hold.normalColor = Color(colors.panelRaised.r, colors.panelRaised.g, colors.panelRaised.b, 0.6f);
    hold.pressedColor = Color(colors.accent.r, colors.accent.g, colors.accent.b, 0.85f);
    // A fade of zero duration applies the normal tint at once; without it the button would show
    // plain white until its first colour change.
    back.CrossFadeColor(hold.normalColor, 0, true, true);
}

// `key` is a localisation key, not the text to show.
void BuildDesktopHelp(const UiBuilder& ui, GameObject& group, const std::string& key) {
    Text& help = ui.AddLabel(group, Localization::GetText(key), TextRole::Small);
    help.gameObject().SetName("Keys");
    // The label is 1000 wide over the lower edge, so it must let the pointer through to what lies
    // beneath.
    help.SetRaycastTarget(false);
    help.SetAlignment(TextAnchor::LowerLeft);
    RectTransform& rt = Rt(help.gameObject());
    rt.SetPivot({0, 0});
    rt.Place({0, 0}, {1000, 40}, {20, 14});
}

}  // namespace

// The static local makes registration run once, on the first call; later calls return the same
// template. SignalTemplate works the same way.
const Template& ConnectLineTemplate() {
    static const Template& t = Resources::Register("Wiring/ConnectLine", [] {
        auto go = GameObject::Make("Connect Line");
        auto& line = go->AddComponent<LineRenderer>();
        line.SetWidth(0.012f, 0.012f);
        line.SetColors(Color(0.2f, 0.9f, 1, 1), Color(0.2f, 0.9f, 1, 1));
        auto material = std::make_shared<Material>("Unlit");
        material->name = "Wire";
        line.SetSharedMaterial(material);
        line.SetPositionCount(2);
        // The ConnectLine is given the renderer made above on the same object, so the two belong
        // together.
        go->AddComponent<component::ConnectLine>().line = &line;
        return go;
    });
    return t;
}

const Template& SignalTemplate() {
    static const Template& t = Resources::Register("Wiring/Signal", [] {
        auto go = GameObject::Make("Signal");
        auto& effect = go->AddComponent<ParticleSystem>();
        effect.main.loop = true;
        effect.main.startLifetime = 1.5f;
        effect.main.startSpeed = 0;
        effect.main.startColor = Color(0.3f, 0.8f, 1, 0.35f);
        // Local space keeps rings that are already out centred on the object when it moves.
        effect.main.simulationSpace = ParticleSystemSimulationSpace::Local;
        // At 1.5 rings a second living 1.5 seconds, two or three are visible at a time.
        effect.emission.rateOverTime = 1.5f;
        effect.shape.shapeType = ParticleShapeType::Sphere;
        // With no radius, rings start at the object's centre instead of scattered around it.
        effect.shape.radius = 0;
        // A ring that grows from the board to the edge of its reach and fades.
        effect.overLifetime.sizeEnd = 1;
        effect.overLifetime.colorEnd = Color(1, 1, 1, 0);
        return go;
    });
    return t;
}

// Both groups are built whatever the platform, since the rig needs the two to switch between. It
// is added to `parent`, outside both groups, so switching one off leaves the rig itself running.
world::ControlRig& BuildMovementControls(GameObject& parent, const std::string& helpKey) {
    UiBuilder ui(UiStyle::Menu);
    GameObject& mobile = Child(parent, "Touch Controls");
    Rt(mobile).Stretch();
    BuildMobileControls(ui, mobile);
    GameObject& standalone = Child(parent, "Desktop Controls");
    Rt(standalone).Stretch();
    BuildDesktopHelp(ui, standalone, helpKey);
    auto& rig = parent.AddComponent<world::ControlRig>();
    rig.mobile = &mobile;
    rig.standalone = &standalone;
    return rig;
}

// Needs hud.others and hud.canvas to be set, while player.cam may be null. Meant to run once for a
// display and player: an existing Raycast is reused, but the other parts are added anew on each
// call.
PlayerControls BuildPlayerControls(const RoomHud& hud, world::Player& player) {
    UiBuilder ui(UiStyle::Menu);
    PlayerControls out;
    GameObject& others = *hud.others;

    GameObject& touch = Child(others, world::TouchSurface::kName);
    Rt(touch).Stretch();
    Picture(touch, nullptr, Color::clear(), true);
    touch.AddComponent<world::TouchSurface>();
    // The first sibling is drawn first, so controls that were already under `others`, as well as
    // those added below, get the pointer before this full-screen surface does.
    touch.transform().SetAsFirstSibling();
    out.touch = &touch;

    // Without a camera on the player, the Raycast goes on the player's own object, and its `cam`
    // is then whatever Camera that object has, possibly none.
    GameObject* mount = player.cam ? &player.cam->gameObject() : &player.gameObject();
    world::Raycast* raycast = mount->GetComponent<world::Raycast>();
    if (!raycast) raycast = &mount->AddComponent<world::Raycast>();
    raycast->cam = mount->GetComponent<Camera>();
    // Clears the UI layer's bit from the default mask, so the interface cannot block the ray into
    // the room. If that layer were number 5, the bit removed would be 32.
    raycast->layer = Physics::DefaultRaycastLayers & ~(1u << Layers::kUI);
    out.raycast = raycast;

    Text& detail = ui.AddLabel(others, "", TextRole::Body);
    detail.gameObject().SetName("Description");
    detail.SetSupportRichText(true);
    // The label is 760 by 140 even while empty, so it has to ignore the pointer or it would block
    // the touch surface beneath.
    detail.SetRaycastTarget(false);
    detail.SetAlignment(TextAnchor::UpperCenter);
    Rt(detail.gameObject()).SetPivot({0.5f, 1});
    Rt(detail.gameObject()).Place({0.5f, 1}, {760, 140}, {0, -24});
    raycast->detailText = &detail;

    BuildDistanceControl(ui, others, *raycast);
    out.functions = &BuildToolbar(ui, others, *raycast, out);
    BuildContextButtons(ui, others, out);

    // Built as in BuildMovementControls, but the groups are also kept in `out`.
    out.mobile = &Child(others, "Touch Controls");
    Rt(*out.mobile).Stretch();
    BuildMobileControls(ui, *out.mobile);
    out.standalone = &Child(others, "Desktop Controls");
    Rt(*out.standalone).Stretch();
    BuildDesktopHelp(ui, *out.standalone, "Desktop Controls Help");

    auto& rig = others.AddComponent<world::ControlRig>();
    rig.mobile = out.mobile;
    rig.standalone = out.standalone;
    out.rig = &rig;
    // Added to the canvas object, not to `others`, so it is not among the things hidden together
    // with the controls.
    hud.canvas->AddComponent<world::StandaloneMobileInput>();

    // Comes last because it needs both the Raycast and the toolbar's Functions. It goes on the
    // player's object, not on the display.
    auto& desktop = player.gameObject().AddComponent<world::DesktopShortcuts>();
    desktop.raycast = raycast;
    desktop.functions = out.functions;
    out.desktop = &desktop;
    return out;
}

}  // namespace qx::content
