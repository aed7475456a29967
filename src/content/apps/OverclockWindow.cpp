/*
 * Builds the processor clock window: a large frequency readout, a slider between two step buttons,
 * an automatic switch, and a temperature gauge with a hidden warning. Clock input goes to the
 * Overclock component through tested Refs, and the component reaches the readouts through the
 * addresses stored here. The temperature side is display only.
 */
#include "component/software/Overclock.h"
#include "content/apps/AppWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/ui/UiBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace qx::content {

using namespace qx::platform;
using component::software::Overclock;
using tool_window::Translated;

namespace {

// The clock the slider allows, in GHz.
constexpr float kMinFrequency = 1, kMaxFrequency = 12;

GameObject& Line(const UiBuilder& ui, GameObject& parent, const char* name) {
    GameObject& row = ui.AddRow(parent, name);
    UiBuilder::SetSize(row, -1, ui.theme().metrics.rowHeight);
    row.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
    return row;
}

component::software::App& BuildOverclock(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto& overclock = parts.root->AddComponent<Overclock>();
    Ref<Overclock> self(&overclock);

    GameObject& body = *parts.content;
    auto& column = body.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(m.spacing);
    column.SetChildControlSize(true, true);
    column.SetChildForceExpand(true, false);

    Translated(ui.AddLabel(body, "Processor Clock", TextRole::Muted));
    // Uses the component's own formatter on the slider's starting value, so readout and slider
    // agree from the beginning.
    overclock.frequencyText = &ui.AddLabel(body, Overclock::FrequencyText(kMinFrequency), TextRole::Title);
    GameObject& clock = Line(ui, body, "Clock");
    Button& down = ui.AddButton(clock, "-", ButtonRole::Secondary);
    // The starting value is set before the listener is attached, so creating the slider does not
    // call the component.
    Slider& slider = ui.AddSlider(clock, kMinFrequency, kMaxFrequency, kMinFrequency);
    Button& up = ui.AddButton(clock, "+", ButtonRole::Secondary);
    slider.onValueChanged.AddListener([self](float value) {
        if (self) self->OnSliderChangedFrequency(value);
    });
    // The step buttons leave the slider alone and ask the component for a move of one kStep,
    // negative here and positive for the other button.
    down.onClick.AddListener([self] {
        if (self) self->Step(-Overclock::kStep);
    });
    up.onClick.AddListener([self] {
        if (self) self->Step(Overclock::kStep);
    });
    overclock.controlBar = &slider;

    // The switch takes its first state from the component, so changing the default of autoMode
    // needs no change here.
    Toggle& automatic = ui.AddToggle(body, "Automatic", overclock.autoMode);
    for (Text* t : automatic.gameObject().GetComponentsInChildren<Text>(true)) Translated(*t);
    automatic.onValueChanged.AddListener([self](bool on) {
        if (self) self->OnToggleChangedAuto(on);
    });

    ui.AddSpacer(body);
    GameObject& heat = Line(ui, body, "Temperature");
    Translated(ui.AddLabel(heat, "Temperature", TextRole::Muted));
    // A slider used as a gauge over 0 to 1, so a reading must be scaled to a fraction: half way is
    // 0.5. It refuses input, and its handle is found by name and hidden; if no child has that
    // name, the handle stays visible.
    Slider& temperature = ui.AddSlider(heat, 0, 1, 0);
    temperature.SetInteractable(false);
    if (GameObject* handle = temperature.gameObject().Find("Handle Slide Area")) handle->SetActive(false);
    overclock.tempBar = &temperature;
    overclock.CPU_temp = &ui.AddLabel(heat, "", TextRole::Body);

    Text& warning = Translated(ui.AddLabel(body, "The processor is overheating! Lowering the clock.", TextRole::Body));
    warning.SetColor(ui.theme().colors.danger);
    // Hidden until the component activates it, which is why the object is stored and not the Text.
    warning.gameObject().SetActive(false);
    overclock.warning = &warning.gameObject();
    return overclock;
}

}  // namespace

void RegisterOverclockWindow() { AppWindows::RegisterBuilder("Overclock", BuildOverclock); }

}  // namespace qx::content
