#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component/Led.h"
#include "component/software/App.h"
#include "platform/scene/Resources.h"

namespace qx::platform {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace qx::platform

namespace qx::component::software {

// The lighting control: the colour animations of the lights in the computer's memory, coolers
// and output cards, set all at once from a preset or point by point for one light. Every change
// goes to the light at once; the lights keep it with the room.
class ColorSettings : public App {
public:
    // One colour-point block: in child order a colour image with the button that removes the
    // point, its time text and its type image.
    struct ColorBlock {
        platform::Ref<platform::GameObject> root;
        platform::Ref<platform::Image> color;
        platform::Ref<platform::Button> remove;
        platform::Ref<platform::Text> time;
        platform::Ref<platform::Image> type;
    };

    platform::Ref<platform::CanvasGroup> activeGroup;
    platform::Ref<platform::GameObject> example, advanced;
    platform::Template itemTemplate{"LedButton", nullptr};  // a button with a label
    platform::Ref<platform::Transform> itemParent;
    platform::Template blockTemplate{"ColorBlock", nullptr};
    platform::Ref<platform::Transform> blockParent;
    std::int32_t maxBlock = 10;
    platform::Ref<platform::Image> colorPreview;
    platform::Ref<platform::Text> timePreview, typePreview;
    std::shared_ptr<platform::Sprite> sprite_none, sprite_fade;
    Led::AnimationPoint animationPreview{Led::FadeType::Fade, platform::Color(1, 1, 1, 1), 1};
    std::vector<platform::Ref<platform::Button>> itemBlocks;
    std::vector<ColorBlock> colorBlocks;
    std::vector<platform::Ref<Led>> leds;
    std::int32_t selected = 0;

    void Start() override;
    std::vector<Led*> GetLed() const;
    void OtherLed(std::int32_t value);
    void AdvancedMode();
    void ChangeAnimation(std::int32_t i);
    void UpdateBlock();
    void OnSliderChangedRed(float value);
    void OnSliderChangedGreen(float value);
    void OnSliderChangedBlue(float value);
    void OnSliderChangedTime(float value);
    void OnValueChangedType(const std::string& type);
    void AddAnimation();
    void RemoveAnimation(std::int32_t value);

    // The points of preset i (0 the lights' default, 1 three slow colours, 2 six fast ones).
    static std::vector<Led::AnimationPoint> Preset(std::int32_t i);
    // "0.#": one decimal at most, none when it is zero.
    static std::string FormatTime(float seconds);
    // White on dark colours, black on light ones.
    static platform::Color LabelColor(const platform::Color& color);

private:
    Led* SelectedLed() const;
    void ShowPoint(ColorBlock& block, const Led::AnimationPoint& point) const;
    void ShowPreviewColor();
};

}  // namespace qx::component::software
