#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Image;
class InputField;
class Slider;
class Text;
}  // namespace qx::platform

namespace qx::component::software {

// The colour dialog: three channel sliders, their values as text, and a hexadecimal field that
// takes any web colour. The caller hears of the colour only when the player sets it.
class ColorPicker : public platform::Component {
public:
    platform::Ref<platform::Image> preview;
    platform::Ref<platform::Slider> redSlider, greenSlider, blueSlider;  // 0 … 1
    platform::Ref<platform::Text> redText, greenText, blueText;
    platform::Ref<platform::InputField> hexInput;
    std::function<void(platform::Color)> callback;
    platform::Color color{0, 0, 0, 1};

    void PickColor(platform::Color currentColor, std::function<void(platform::Color)> callback);
    void SetColor(platform::Color c);
    void OnValueChangedRed(float value);
    void OnValueChangedGreen(float value);
    void OnValueChangedBlue(float value);
    void OnEndEditHex(const std::string& text);
    void RefreshPreview();
    void Set();
    void Cancel();

    // A channel as a whole number 0 … 255: clamped, scaled, rounded half to even.
    static int Channel(float value);
    // "#RRGGBB" in upper case.
    static std::string ToHex(platform::Color c);
    // "#" with 3, 4, 6 or 8 hexadecimal digits (RGB, RGBA, RRGGBB, RRGGBBAA), or a web colour name
    // ("red", "teal"); nothing for anything else.
    static std::optional<platform::Color> ParseHtml(std::string_view text);
};

}  // namespace qx::component::software
