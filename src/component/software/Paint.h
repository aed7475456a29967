#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component/software/App.h"
#include "platform/core/Math.h"
#include "platform/scene/Resources.h"

namespace qx::platform {
class Button;
class GameObject;
class Image;
class InputField;
class PointerEventData;
class RectTransform;
class Texture2D;
class Transform;
}  // namespace qx::platform

namespace qx::component::software {

class ColorPicker;
class PointerHub;

// Small pixel pictures drawn with the finger: a new-picture form (at most 70 × 70), then the
// drawing area with a palette of recently picked colours. Pictures are saved as Base64 PNG files,
// printed, or taken from a photo of the device.
class Paint : public App {
public:
    struct Size {
        int x = 0, y = 0;
        friend bool operator==(Size, Size) = default;
    };

    platform::Ref<platform::InputField> canvasWidthInput, canvasHeightInput;
    platform::Ref<platform::GameObject> newDocument;
    platform::Ref<platform::GameObject> workspace;
    platform::Ref<platform::Button> createButton;
    platform::Ref<PointerHub> canvas;
    platform::Ref<platform::Image> display;
    platform::Ref<platform::RectTransform> canvasTransform;
    platform::Template colorTemplate{"ColorButton", nullptr};  // a button with an image
    platform::Ref<platform::Transform> colorParent;
    std::vector<platform::Color> allColors;  // most recent first
    platform::Ref<ColorPicker> colorPicker;
    Size minCanvasSize{1, 1}, maxCanvasSize{70, 70};
    Size canvasSize;
    std::shared_ptr<platform::Texture2D> texture;
    platform::Vector2 lastPoint{0, 0};
    bool first = true;
    platform::Color drawColor{0, 0, 0, 1};
    std::vector<platform::Ref<platform::Image>> colorImages;
    // The largest the drawing surface grows to; the picture's shape decides its other side.
    platform::Vector2 drawArea{400, 400};

    void Open(const std::string& content) override;
    void ApplyPreset(int i);
    void OnValueChangedSize();
    void Create();
    void PointerDown(platform::PointerEventData& eventData);
    void Drag(platform::PointerEventData& eventData);
    void SelectColor(int index);
    void PickColor();
    void Save();
    void OpenLocalFile();
    void PrintPicture();
    void Close() override;

    // A point in the picture's pixels (0 … width, 0 … height from the lower left) drawn the way a
    // touch draws it: the first of a stroke sets its pixel, every later one joins the last.
    void Draw(platform::Vector2 pixel);
    // Every pixel the segment crosses, end included; writes outside the picture go to its edge.
    static void DrawLine(platform::Texture2D& tex, platform::Vector2 p1, platform::Vector2 p2, platform::Color col);
    static std::shared_ptr<platform::Texture2D> Resize(const platform::Texture2D& texture, int targetX, int targetY);

protected:
    bool ShowMenuBar() const override { return false; }

private:
    void SetCanvasSize(int width, int height);
    void InitWorkspace();
    void NewCanvas();
    void RefreshColors();
    // False (nothing changed) when the bytes are not a picture.
    bool LoadTexture(const std::vector<std::uint8_t>& bytes);
    void SetTexture(std::shared_ptr<platform::Texture2D> tex);
    // The screen point in pixels of the picture.
    bool ToPixel(const platform::PointerEventData& eventData, platform::Vector2& pixel) const;
    static bool ParseSize(const std::string& text, int& value);

    bool workspaceReady_ = false;
};

}  // namespace qx::component::software
