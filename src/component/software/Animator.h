#pragma once

#include <memory>
#include <string>
#include <vector>

#include "component/software/App.h"
#include "platform/core/Math.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Texture2D;
class Transform;
}  // namespace qx::platform
namespace qx::component {
class LedDisplay;
}

namespace qx::component::software {

// Strings picture files of one size into an animation: a list of frames to order, a preview at
// an adjustable rate, saving as an animation file and uploading to a paired LED display.
class Animator : public App {
public:
    struct Size {
        int x = 0, y = 0;
        friend bool operator==(Size, Size) = default;
    };
    struct Frame {
        platform::Ref<platform::GameObject> obj;
        platform::Ref<platform::Image> outline;
        std::shared_ptr<platform::Texture2D> tex;
    };

    static constexpr std::int32_t kDisplayType = 2;
    static constexpr const char* kPictureExtension = ".pic";

    platform::Ref<platform::Image> canvas;
    platform::Ref<platform::Image> preview;
    // A button; its first child is the outline, its child "Picture" shows the frame.
    platform::Template frameTemplate{"Frame", nullptr};
    platform::Ref<platform::Transform> frameParent;
    platform::Color selectedColor{1, 0.55f, 0.1f, 1};
    platform::Ref<platform::Text> fpsText;
    platform::Ref<platform::Slider> fpsSlider;
    platform::Ref<platform::Button> moveUpButton, moveDownButton, removeButton;
    platform::Color frameColor{1, 1, 1, 1};
    float fps = 1;
    float lastTime = 0;
    int index = 0;
    int selectedIndex = -1;
    std::vector<Frame> frames;
    Size frameResolution;

    void Awake() override;
    void Open(const std::string& content) override;
    void AddFrame();
    void SelectFrame(int index);
    void MoveUp();
    void MoveDown();
    void RemoveFrame();
    void OnValueChangedFps(float value);
    void Save();
    void Upload();
    void Close() override;
    void Update() override;

    void AddToList(std::shared_ptr<platform::Texture2D> tex);
    // Adds the picture when it fits the animation, else says which size does.
    void AddPicture(std::shared_ptr<platform::Texture2D> tex);
    void RestartPreview();
    void UploadToDisplay(component::LedDisplay& display);
    // Seconds between frames.
    float Interval() const { return fps > 0 ? 1.0f / fps : 1.0f; }
    std::vector<std::shared_ptr<platform::Texture2D>> Pictures() const;

private:
    void StepPreview();
    void Swap(int a, int b);
    void ShowSizeError(Size size);
    platform::Sequence UploadSequence(platform::Ref<component::LedDisplay> display);
};

}  // namespace qx::component::software
