/*
 * Keeps one current colour in step with the sliders, the value texts, the preview and the
 * hexadecimal field. PickColor opens the dialog with a starting colour and a callback; the slider
 * handlers and OnEndEditHex then change the colour, and RefreshPreview redraws everything that
 * depends on it. Set closes the dialog and delivers the colour, while Cancel closes it and drops
 * the callback. Widgets are written without notification, so a refresh does not come back as a new
 * edit.
 */
#include "component/software/ColorPicker.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using platform::Color;

namespace {

// Names in the table must be in lower case, because ParseHtml lowers its input before comparing.
struct NamedColor {
    std::string_view name;
    Color color;
};

// The names web pages know in their short list, with the values the game's colours use.
constexpr std::array<NamedColor, 22> kNames{{
    {"red", {1, 0, 0, 1}},           {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},          {"darkblue", {0, 0, 160 / 255.0f, 1}},
    {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
    {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}},
    {"yellow", {1, 1, 0, 1}},        {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},       {"white", {1, 1, 1, 1}},
    {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"black", {0, 0, 0, 1}},         {"orange", {1, 165 / 255.0f, 0, 1}},
    {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
    {"maroon", {128 / 255.0f, 0, 0, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
    {"olive", {128 / 255.0f, 128 / 255.0f, 0, 1}},
    {"navy", {0, 0, 128 / 255.0f, 1}},
    {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}},
    {"aqua", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
}};

// Returns 0 to 15 for a digit in either case, and -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int ColorPicker::Channel(float value) {
    // Infinity and NaN count as 0; NaN would pass both comparisons below, and its conversion to
    // int is undefined.
    if (!std::isfinite(value)) value = 0;
    const float clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
    // In the default rounding mode 0.5 gives 127.5 and so 128, the even neighbour.
    return static_cast<int>(std::nearbyint(clamped * 255.0f));
}

std::string ColorPicker::ToHex(Color c) {
    // Eight bytes hold the "#", six digits and the terminator exactly. This relies on Channel
    // staying within 0 to 255, which is two digits each. Alpha is not written.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", Channel(c.r), Channel(c.g), Channel(c.b));
    return buffer;
}

std::optional<Color> ColorPicker::ParseHtml(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        std::string lower;
        for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const NamedColor& named : kNames) {
            if (named.name == lower) return named.color;
        }
        return std::nullopt;
    }
    const std::string_view digits = text.substr(1);
    int values[8] = {};
    // The loop stops at eight digits to stay inside the array; a longer text is turned down by its
    // length in the switch.
    for (std::size_t i = 0; i < digits.size() && i < 8; ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) return std::nullopt;
    }
    switch (digits.size()) {
        case 3:
        case 4: {
            float channels[4] = {1, 1, 1, 1};
            // Multiplying by 17 doubles a digit: F is 15 and gives 255, 8 gives 136, which is
            // hexadecimal 88. So "#F80" reads like "#FF8800", and alpha stays 1 unless a fourth
            // digit is present.
            for (std::size_t i = 0; i < digits.size(); ++i) channels[i] = static_cast<float>(values[i] * 17) / 255.0f;
            return Color(channels[0], channels[1], channels[2], channels[3]);
        }
        case 6:
        case 8: {
            float channels[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i * 2 < digits.size(); ++i) {
                // Two digits make one channel: "80" is 8 * 16 + 0 = 128, which becomes 128 / 255.
                channels[i] = static_cast<float>(values[i * 2] * 16 + values[i * 2 + 1]) / 255.0f;
            }
            return Color(channels[0], channels[1], channels[2], channels[3]);
        }
        default:
            return std::nullopt;
    }
}

void ColorPicker::PickColor(Color currentColor, std::function<void(Color)> onPicked) {
    gameObject().SetActive(true);
    // A callback still waiting from an earlier call is replaced without being called.
    callback = std::move(onPicked);
    SetColor(currentColor);
}

void ColorPicker::SetColor(Color c) {
    // The whole colour is taken over, alpha included. No slider edits alpha, so the caller's value
    // passes through to Set unless a parsed text replaces it.
    color = c;
    // The sliders' own events would write the channels back one by one, each refreshing a
    // half-set colour: set them quietly and refresh once.
    if (platform::Slider* s = redSlider.get()) s->SetValueWithoutNotify(c.r);
    if (platform::Slider* s = greenSlider.get()) s->SetValueWithoutNotify(c.g);
    if (platform::Slider* s = blueSlider.get()) s->SetValueWithoutNotify(c.b);
    RefreshPreview();
}

// Each of the three slider handlers writes its own channel and leaves the others alone, then
// refreshes all that is shown.
void ColorPicker::OnValueChangedRed(float value) {
    color.r = value;
    RefreshPreview();
}
void ColorPicker::OnValueChangedGreen(float value) {
    color.g = value;
    RefreshPreview();
}
void ColorPicker::OnValueChangedBlue(float value) {
    color.b = value;
    RefreshPreview();
}

// Valid text is rewritten in standard form through SetColor, so "teal" turns into "#008080".
// Invalid text is replaced by the current colour, which does not change.
void ColorPicker::OnEndEditHex(const std::string& text) {
    if (std::optional<Color> parsed = ParseHtml(text)) {
        SetColor(*parsed);
    } else if (platform::InputField* field = hexInput.get()) {
        field->SetTextWithoutNotify(ToHex(color));
    }
}

void ColorPicker::RefreshPreview() {
    if (platform::Image* image = preview.get()) image->SetColor(color);
    if (platform::Text* t = redText.get()) t->SetText("R:" + std::to_string(Channel(color.r)));
    if (platform::Text* t = greenText.get()) t->SetText("G:" + std::to_string(Channel(color.g)));
    if (platform::Text* t = blueText.get()) t->SetText("B:" + std::to_string(Channel(color.b)));
    if (platform::InputField* field = hexInput.get()) field->SetTextWithoutNotify(ToHex(color));
}

void ColorPicker::Set() {
    // Taken out first: the callback may open the picker again with a new one.
    std::function<void(Color)> done = std::move(callback);
    // A moved-from std::function may hold anything, so it is emptied explicitly.
    callback = nullptr;
    // The dialog is hidden before the callback runs; the other way round, a picker reopened by the
    // callback would be hidden again.
    gameObject().SetActive(false);
    if (done) done(color);
}

void ColorPicker::Cancel() {
    // The caller is not told of a cancel; its callback is just released.
    callback = nullptr;
    gameObject().SetActive(false);
}

}  // namespace qx::component::software
