/*
 * Checks the small interface helpers: switches, toggles with effects, text kept after a cancelled
 * edit, and a few one-purpose components. Each test builds its own world, attaches the component
 * beside what it works on, and drives it either by direct calls or by simulated taps, keys and
 * presses. Outcomes are read from visible state such as colours, rotation and materials, and from
 * counters in listeners. Frames are run where a component needs its start or update step first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ExternalUrl.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFixture.h"
#include "ui/ButtonText.h"
#include "ui/DoAnimation.h"
#include "ui/OpenLink.h"
#include "ui/RestoreText.h"
#include "ui/StopRotation.h"
#include "ui/Switch.h"
#include "ui/SwitchByPlatform.h"
#include "ui/ToggleEffect.h"

using namespace qx::platform;
using namespace qx::ui;
using qx::test::UiWorld;

namespace {

// The effect is added last, when the toggle, its background and the label already exist on the
// object. Group membership is set before that too, so the effect begins with a toggle that already
// belongs to its group.
ToggleEffect& MakeEffectToggle(Component& parent, const std::string& label, Vector2 position, ToggleGroup& group) {
    RectTransform& rt = UiWorld::Box(parent, label, {0.5f, 0.5f}, {100, 30}, position);
    auto& background = rt.gameObject().AddComponent<Image>();
    auto& toggle = rt.gameObject().AddComponent<Toggle>();
    toggle.SetTargetGraphic(&background);
    toggle.SetGroup(&group);
    UiWorld::Label(rt.gameObject(), label);
    return rt.gameObject().AddComponent<ToggleEffect>();
}

Color LabelColor(const ToggleEffect& e) { return e.text->color(); }

}  // namespace

TEST(Switches, SettingTheSameStateStillTellsListenersAndUpdatesTheLook) {
    UiWorld world;
    GameObject* go = world.Create("Light Switch");
    GameObject* button = go->CreateChild("Button");
    auto& sw = go->AddComponent<SimpleSwitch>();
    sw.button = &button->transform();
    std::vector<bool> told;
    sw.onToggle.AddListener([&](bool on) { told.push_back(on); });

    // The switch starts off, so this changes no state, yet listeners are told and the button is
    // turned all the same.
    sw.SetIsOn(false);  // already off
    EXPECT_EQ(told, std::vector<bool>{false});
    // Angles read back in the range 0 to 360, so a tilt of -10 degrees appears as 350.
    EXPECT_NEAR(button->transform().localEulerAngles().z, 350, 1e-3f);  // −10°
    // The tilt is undone by hand, so the next call passes only if it really applies the look again
    // instead of stopping at an unchanged state.
    button->transform().SetLocalEulerAngles({0, 0, 0});
    sw.SetIsOn(false);
    EXPECT_EQ(told, (std::vector<bool>{false, false}));
    EXPECT_NEAR(button->transform().localEulerAngles().z, 350, 1e-3f);
    sw.Hit();
    EXPECT_TRUE(sw.IsOn());
    EXPECT_NEAR(button->transform().localEulerAngles().z, 10, 1e-3f);
}

TEST(Switches, AMaterialSwitchSwapsMaterialsAndATapPlaysTheMatchingSound) {
    UiWorld world;
    AudioRecorder recorder(world.engine());
    GameObject* go = world.Create("Switch");
    auto& renderer = go->AddComponent<MeshRenderer>();
    auto& source = go->AddComponent<AudioSource>();
    auto& sw = go->AddComponent<SimpleSwitch>();
    sw.transition = SimpleSwitch::Transition::Material;
    sw.rend = &renderer;
    sw.source = &source;
    sw.onMaterial = std::make_shared<Material>("Lit");
    sw.offMaterial = std::make_shared<Material>("Dark");
    // 4410 mono samples at 44100 per second make a clip of 0.1 seconds. The clip names are what
    // the recorder counts by.
    sw.onSound = AudioClip::FromSamples("click on", std::vector<float>(4410, 0.1f), 1, 44100);
    sw.offSound = AudioClip::FromSamples("click off", std::vector<float>(4410, 0.1f), 1, 44100);

    // The first hit turns the switch on and the second turns it off, so each material and each
    // sound is expected exactly once.
    sw.Hit();
    world.Frame();
    EXPECT_EQ(renderer.sharedMaterial(), sw.onMaterial);
    EXPECT_EQ(recorder.Count(AudioEvent::Kind::Started, "click on"), 1);
    sw.Hit();
    world.Frame();
    EXPECT_EQ(renderer.sharedMaterial(), sw.offMaterial);
    EXPECT_EQ(recorder.Count(AudioEvent::Kind::Started, "click off"), 1);
}

TEST(ToggleEffects, MovingTheSelectionInAGroupAnnouncesTheNewOneOnceAndRecoloursBoth) {
    std::string error;
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    auto& group = canvas.gameObject().AddComponent<ToggleGroup>();
    ToggleEffect& a = MakeEffectToggle(canvas, "A", {0, 50}, group);
    ToggleEffect& b = MakeEffectToggle(canvas, "B", {0, 0}, group);
    // Done before the listeners are added, so this first selection is not counted and both
    // counters start from 0.
    a.SetIsOn(true, true);
    int selectedA = 0, selectedB = 0;
    a.selected.AddListener([&] { ++selectedA; });
    b.selected.AddListener([&] { ++selectedB; });
    EXPECT_EQ(LabelColor(a), a.selectedTextColor);
    EXPECT_EQ(LabelColor(b), b.normalTextColor);

    ASSERT_TRUE(UiDriver::Tap(b.gameObject(), &error)) << error;
    // Losing the selection recolours the label but does not raise the selected event; only the
    // newly chosen toggle announces itself.
    EXPECT_EQ(selectedA, 0);
    EXPECT_EQ(selectedB, 1);
    EXPECT_EQ(LabelColor(a), a.normalTextColor);
    EXPECT_EQ(LabelColor(b), b.selectedTextColor);
}

TEST(ToggleEffects, SettingOnWithoutNotifyRaisesNothing) {
    std::string error;
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    auto& group = canvas.gameObject().AddComponent<ToggleGroup>();
    // Lets a tap turn off the group's only selected toggle, which the two taps at the end depend
    // on.
    group.allowSwitchOff = true;
    ToggleEffect& a = MakeEffectToggle(canvas, "A", {0, 0}, group);
    int selected = 0, changed = 0;
    a.selected.AddListener([&] { ++selected; });
    a.toggle->onValueChanged.AddListener([&](bool) { ++changed; });
    a.SetIsOn(true, false);
    EXPECT_TRUE(a.toggle->isOn());
    // The remembered value must follow even a silent change. If it stayed false, the effect's
    // record would no longer match the toggle.
    EXPECT_TRUE(a.oldValue);
    EXPECT_EQ(LabelColor(a), a.selectedTextColor);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(changed, 0);
    // Turning it off by a tap and on again announces it: oldValue kept up.
    ASSERT_TRUE(UiDriver::Tap(a.gameObject(), &error)) << error;
    // The first tap goes from on to off and is not announced as a selection; this one goes back to
    // on, which makes the single count.
    ASSERT_TRUE(UiDriver::Tap(a.gameObject(), &error)) << error;
    EXPECT_EQ(selected, 1);
}

TEST(RestoreText, CancellingAnEditKeepsTheTextTypedSoFar) {
    std::string error;
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& rt = UiWorld::Box(canvas, "Name", {0.5f, 0.5f}, {200, 30});
    rt.gameObject().AddComponent<Image>();
    auto& field = rt.gameObject().AddComponent<InputField>();
    field.SetTextComponent(&UiWorld::Label(rt.gameObject(), ""));
    field.SetText("Room");
    rt.gameObject().AddComponent<RestoreText>();

    ASSERT_TRUE(UiDriver::Tap(rt.gameObject(), &error)) << error;
    // Typing goes on after the existing text, so "Room" becomes "Room 42". Escape then marks the
    // edit as cancelled, but the typed text must stay.
    UiDriver::Type(field, " 42");
    UiDriver::PressKey(KeyCode::Escape);  // the keyboard closed with the back key
    EXPECT_TRUE(field.wasCanceled());
    EXPECT_EQ(field.text(), "Room 42");

    // A cancelled edit that changed nothing changes nothing.
    ASSERT_TRUE(UiDriver::Tap(rt.gameObject(), &error)) << error;
    // This time nothing is typed between the tap and Escape, so the field must still hold the
    // result of the previous edit.
    UiDriver::PressKey(KeyCode::Escape);
    EXPECT_EQ(field.text(), "Room 42");
}

TEST(SmallHelpers, ButtonLabelLinkRotationAnimationAndPlatformVariants) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    Button& button = UiWorld::MakeButton(canvas, "Press", {0, 0});
    Text* label = button.gameObject().GetComponentInChildren<Text>();
    // The label must have its colour before the first frame, as that is the colour the helper
    // returns to on release.
    label->SetColor(Color::blue());
    auto& buttonText = button.gameObject().AddComponent<ButtonText>();
    buttonText.pressedColor = Color::red();
    auto& link = button.gameObject().AddComponent<OpenLink>();
    link.url = "https://example.com/vexlor";
    world.Frame();  // Start remembers the label's colour
    Vector3 at(UiWorld::Center(button), 0);
    // Press and release are sent at the same point, the button's centre, so together they also
    // count as a click. That click is what opens the link checked below.
    world.events().SimulatePress(canvas, at);
    EXPECT_EQ(label->color(), Color::red());
    world.events().SimulateRelease(canvas, at);
    EXPECT_EQ(label->color(), Color::blue());
    EXPECT_EQ(ExternalUrl::lastOpened(), "https://example.com/vexlor");
    link.url = "file:///etc/passwd";
    // A file address is not passed on, so the last opened address is still the web one.
    link.Open();
    EXPECT_EQ(ExternalUrl::lastOpened(), "https://example.com/vexlor");

    GameObject* parent = world.Create("Parent");
    GameObject* child = parent->CreateChild("Upright");
    child->AddComponent<StopRotation>();
    world.Frame();
    // The child would turn along with its parent; after a frame its world rotation must be back to
    // upright. The frame before this line let the helper start while both were still unturned.
    parent->transform().SetRotation(Euler(0, 90, 30));
    world.Frame();
    EXPECT_LT(Angle(child->transform().rotation(), IdentityRotation()), 0.01f);

    auto& animator = parent->AddComponent<Animator>();
    auto& toggle = parent->AddComponent<DoAnimation>();
    toggle.animator = &animator;
    toggle.parameter = "Open";
    // Each call flips the named animator parameter: false becomes true here, and the next call
    // makes it false again.
    toggle.Play();
    EXPECT_TRUE(animator.GetBool("Open"));
    toggle.Play();
    EXPECT_FALSE(animator.GetBool("Open"));

    GameObject* variants = world.Create("Store Badge");
    GameObject* android = variants->CreateChild("Android");
    GameObject* ios = variants->CreateChild("iOS");
    android->SetActive(false);
    // The parent is switched off while the component is added and its two variants are assigned,
    // so the choice is made on activation with both in place. The Android child starts inactive
    // and the iOS one active, so both flags must change for the test to pass.
    variants->SetActive(false);
    auto& pick = variants->AddComponent<SwitchObjectByPlatform>();
    pick.android = android;
    pick.ios = ios;
    variants->SetActive(true);
    EXPECT_TRUE(android->activeSelf());
    EXPECT_FALSE(ios->activeSelf());
}
