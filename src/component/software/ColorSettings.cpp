/*
 * Edits the light animations of the computer's LEDs. Start collects the LEDs and builds one button
 * per LED and a fixed set of rows, where row k stands for point k of the selected LED's animation.
 * OtherLed changes the selection and UpdateBlock redraws the rows from it. The sliders and the
 * type choice only shape animationPreview, a draft that AddAnimation appends to the selected LED,
 * while ChangeAnimation puts a preset on all LEDs at once. Changes reach an LED through its
 * ChangedAnimation, and the rows are then drawn from what the LED holds.
 */
#include "component/software/ColorSettings.h"

#include <cmath>
#include <cstdio>

#include "component/Hardware.h"
#include "component/Motherboard.h"
#include "component/software/os/OperatingSystem.h"
#include "frame/Localization.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;
using frame::Localization;
using Point = Led::AnimationPoint;

namespace {

// These names must match the ones OnValueChangedType accepts. They are shown untranslated; only
// the label before them goes through Localization.
std::string TypeName(Led::FadeType type) { return type == Led::FadeType::None ? "None" : "Fade"; }

std::string TimeLine(float seconds) { return Localization::GetText("Time") + ": " + ColorSettings::FormatTime(seconds) + "s"; }

std::string TypeLine(const std::string& type) { return Localization::GetText("Type") + ": " + type; }

}  // namespace

// Rounds to a tenth, halves away from zero, and drops the decimal when the result is whole: 1
// gives "1", 0.25 gives "0.3" and 1.96 gives "2".
std::string ColorSettings::FormatTime(float seconds) {
    const double rounded = std::round(static_cast<double>(seconds) * 10) / 10;
    char buffer[32];
    // The check uses the rounded value, so 1.96 is already 2 here and does not print as "2.0".
    if (std::fmod(std::abs(rounded), 1.0) < 1e-9) {
        std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.1f", rounded);
    }
    return buffer;
}

// Picks the readable text colour from the weighted brightness: pure red (0.299) and blue (0.114)
// get white text, pure green (0.587) gets black.
Color ColorSettings::LabelColor(const Color& color) {
    const float luma = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    return luma < 0.5f ? Color::white() : Color::black();
}

// Preset 1 holds three colours for 1 each and preset 2 six colours for 0.2 each, none of them
// fading. Every other number gives the default animation.
std::vector<Point> ColorSettings::Preset(std::int32_t i) {
    using F = Led::FadeType;
    switch (i) {
        case 1:
            return {{F::None, Color(1, 0, 0, 1), 1}, {F::None, Color(0, 1, 0, 1), 1}, {F::None, Color(0, 0, 1, 1), 1}};
        case 2:
            return {{F::None, Color(1, 0, 0, 1), 0.2f},
                    {F::None, Color(0, 1, 0, 1), 0.2f},
                    {F::None, Color(0, 0, 1, 1), 0.2f},
                    {F::None, Color(1, 235.0f / 255, 4.0f / 255, 1), 0.2f},
                    {F::None, Color(0, 1, 1, 1), 0.2f},
                    {F::None, Color(1, 0, 1, 1), 0.2f}};
        default:
            return Led::LedAnimation::DefaultAnimation().points;
    }
}

// The order of the types, and of the parts within each, fixes the numbers on the LED buttons.
// Without a system or a board the list is empty.
std::vector<Led*> ColorSettings::GetLed() const {
    std::vector<Led*> out;
    const os::OperatingSystem* os = system.get();
    const Motherboard* board = os ? os->Board() : nullptr;
    if (!board) return out;
    for (HardwareType type : {HardwareType::RAM, HardwareType::Cooler, HardwareType::Output}) {
        for (Hardware* part : board->GetHardwares(type)) {
            for (Led* led : part->gameObject().GetComponentsInChildren<Led>(true)) out.push_back(led);
        }
    }
    return out;
}

void ColorSettings::Start() {
    App::Start();
    // The LEDs are gathered only here, so the list does not follow hardware changes while the
    // window is open. They are kept as Ref and looked up again at each use.
    leds.clear();
    for (Led* led : GetLed()) leds.emplace_back(led);
    // With no LED there is nothing to edit, so the controls are locked.
    if (CanvasGroup* group = activeGroup.get()) group->SetInteractable(!leds.empty());

    Ref<ColorSettings> self(this);
    Transform* items = itemParent ? itemParent.get() : &transform();
    for (std::size_t i = 0; i < leds.size(); ++i) {
        GameObject* go = engine().Instantiate(itemTemplate, items);
        Button* button = go ? go->GetComponentInChildren<Button>(true) : nullptr;
        if (!button) continue;
        if (Text* label = go->GetComponentInChildren<Text>(true)) label->SetText(std::to_string(i));
        const auto index = static_cast<std::int32_t>(i);
        // The listener keeps the LED's number, not the LED, and OtherLed resolves it through leds.
        button->onClick.AddListener([self, index] {
            if (self) self->OtherLed(index);
        });
        itemBlocks.emplace_back(button);
    }
    Transform* blocks = blockParent ? blockParent.get() : &transform();
    // All maxBlock rows are created once and later only shown or hidden, so the row number k held
    // by each remove button stays valid.
    for (std::int32_t k = 0; k < maxBlock; ++k) {
        GameObject* go = engine().Instantiate(blockTemplate, blocks);
        if (!go) continue;
        ColorBlock block;
        block.root = go;
        Transform& t = go->transform();
        // The template's children are read by position: the first is the colour swatch, which is
        // also the remove button, the second holds the time text and the third is the type icon. A
        // missing child leaves its reference empty, and ShowPoint skips it.
        if (t.childCount() > 0) {
            GameObject& swatch = t.GetChild(0)->gameObject();
            block.color = swatch.GetComponent<Image>();
            block.remove = swatch.GetComponent<Button>();
        }
        if (t.childCount() > 1) block.time = t.GetChild(1)->gameObject().GetComponentInChildren<Text>(true);
        if (t.childCount() > 2) block.type = t.GetChild(2)->gameObject().GetComponent<Image>();
        if (Button* remove = block.remove.get()) {
            remove->onClick.AddListener([self, k] {
                if (self) self->RemoveAnimation(k);
            });
        }
        colorBlocks.push_back(block);
    }
    if (Text* text = timePreview.get()) text->SetText(TimeLine(animationPreview.time));
    if (Text* text = typePreview.get()) text->SetText(TypeLine(TypeName(animationPreview.type)));
    ShowPreviewColor();
    if (GameObject* panel = example.get()) panel->SetActive(true);
    if (GameObject* panel = advanced.get()) panel->SetActive(false);
    if (!leds.empty()) {
        // Selecting the first LED also fills the rows; without LEDs they are all hidden instead.
        OtherLed(0);
    } else {
        for (ColorBlock& block : colorBlocks) {
            if (GameObject* go = block.root.get()) go->SetActive(false);
        }
    }
}

// Returns null for a number outside the list and for an LED that its reference no longer finds, so
// callers must check the result.
Led* ColorSettings::SelectedLed() const {
    if (selected < 0 || selected >= static_cast<std::int32_t>(leds.size())) return nullptr;
    return leds[static_cast<std::size_t>(selected)].get();
}

void ColorSettings::OtherLed(std::int32_t value) {
    selected = value;
    for (std::size_t i = 0; i < itemBlocks.size(); ++i) {
        // The selected LED's button is the one that cannot be pressed, which also marks the
        // selection.
        if (Button* button = itemBlocks[i].get()) button->SetInteractable(static_cast<std::int32_t>(i) != value);
    }
    UpdateBlock();
}

void ColorSettings::AdvancedMode() {
    if (GameObject* panel = example.get()) panel->SetActive(false);
    if (GameObject* panel = advanced.get()) panel->SetActive(true);
}

void ColorSettings::ChangeAnimation(std::int32_t i) {
    for (const Ref<Led>& led : leds) {
        // The preset goes to every LED, not just the selected one, and each gets its own list of
        // points.
        if (led) led->ChangedAnimation(Preset(i));
    }
    UpdateBlock();
}

void ColorSettings::ShowPoint(ColorBlock& block, const Point& point) const {
    if (GameObject* go = block.root.get()) go->SetActive(true);
    if (Image* image = block.color.get()) image->SetColor(point.color);
    if (Text* text = block.time.get()) {
        text->SetText(FormatTime(point.time));
        // The text colour is set again with each point so that it keeps its contrast with that
        // point's colour.
        text->SetColor(LabelColor(point.color));
    }
    if (Image* image = block.type.get()) image->SetSprite(point.type == Led::FadeType::Fade ? sprite_fade : sprite_none);
}

void ColorSettings::UpdateBlock() {
    const Led* led = SelectedLed();
    // With no selected LED the count is 0, so every row is hidden. With 3 points, rows 0 to 2 are
    // filled and the rest hidden.
    const std::size_t count = led ? led->animations.size() : 0;
    for (std::size_t k = 0; k < colorBlocks.size(); ++k) {
        if (k >= count) {
            if (GameObject* go = colorBlocks[k].root.get()) go->SetActive(false);
        } else {
            ShowPoint(colorBlocks[k], led->animations[k]);
        }
    }
}

void ColorSettings::ShowPreviewColor() {
    if (Image* image = colorPreview.get()) image->SetColor(animationPreview.color);
}

// The slider handlers change only the draft and its preview; no LED changes until AddAnimation is
// called.
void ColorSettings::OnSliderChangedRed(float value) {
    animationPreview.color.r = value;
    ShowPreviewColor();
}

void ColorSettings::OnSliderChangedGreen(float value) {
    animationPreview.color.g = value;
    ShowPreviewColor();
}

void ColorSettings::OnSliderChangedBlue(float value) {
    animationPreview.color.b = value;
    ShowPreviewColor();
}

void ColorSettings::OnSliderChangedTime(float value) {
    animationPreview.time = value;
    if (Text* text = timePreview.get()) text->SetText(TimeLine(value));
}

void ColorSettings::OnValueChangedType(const std::string& type) {
    // Only the two names read; anything else leaves the type as it was.
    if (type == "None") {
        animationPreview.type = Led::FadeType::None;
    } else if (type == "Fade") {
        animationPreview.type = Led::FadeType::Fade;
    } else {
        return;
    }
    // The label is updated only after a known name, so it always agrees with the stored type.
    if (Text* text = typePreview.get()) text->SetText(TypeLine(type));
}

void ColorSettings::AddAnimation() {
    Led* led = SelectedLed();
    // The limit equals the number of rows, so each point has a row to appear in.
    if (!led || static_cast<std::int32_t>(led->animations.size()) >= maxBlock) return;
    // The new point is added to a copy, and the LED takes the complete list through
    // ChangedAnimation.
    std::vector<Point> points = led->animations;
    points.push_back(animationPreview);
    led->ChangedAnimation(points);
    // The index is taken from the LED after the change. Earlier points keep their places, so only
    // the row of the last one needs drawing.
    const std::size_t k = led->animations.size() - 1;
    if (k < colorBlocks.size()) ShowPoint(colorBlocks[k], led->animations[k]);
}

void ColorSettings::RemoveAnimation(std::int32_t value) {
    Led* led = SelectedLed();
    // The last remaining point cannot be removed, so an animation never becomes empty here. The
    // range check covers a row number that has no point.
    if (!led || led->animations.size() <= 1 || value < 0 || value >= static_cast<std::int32_t>(led->animations.size())) return;
    std::vector<Point> points = led->animations;
    points.erase(points.begin() + value);
    led->ChangedAnimation(points);
    // All rows are redrawn because later points move up: removing point 1 of 4 turns points 2 and
    // 3 into 1 and 2, and hides row 3.
    UpdateBlock();
}

}  // namespace qx::component::software
