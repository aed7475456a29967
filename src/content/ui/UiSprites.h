#pragma once

#include <memory>

namespace qx::platform {
struct Sprite;
}

namespace qx::content {

// Small pictures for the interface's icons, drawn in code.
enum class UiIcon { Close, Check, ChevronDown, ChevronUp, ChevronLeft, ChevronRight, Plus, Minus, Menu };

// The interface's shapes, drawn in code into white pictures with soft edges, so an image's colour
// is the shape's. Sizes are canvas units; the pictures hold two pixels per unit (pixelsPerUnit
// 200), so they stay sharp on a canvas scaled up to twice. Each shape is made once and shared.
class UiSprites {
public:
    static constexpr float kPixelsPerUnit = 200.0f;

    // Nine-sliced: the corners keep their size however the image stretches.
    static std::shared_ptr<platform::Sprite> RoundedRect(float radius);
    // Rounded at the top only (title bars, tabs).
    static std::shared_ptr<platform::Sprite> RoundedTop(float radius);
    // The edge of a rounded rectangle, `thickness` wide (outlines, focus rings).
    static std::shared_ptr<platform::Sprite> Outline(float radius, float thickness);
    // A rounded rectangle blurred over `blur` units round its edge: place it `blur` beyond the
    // panel it shadows on every side.
    static std::shared_ptr<platform::Sprite> Shadow(float radius, float blur);
    // A disc (knobs, dots), 32 units across.
    static std::shared_ptr<platform::Sprite> Circle();
    // A check box that is on: a rounded square, 24 units across, with the tick cut out of it.
    static std::shared_ptr<platform::Sprite> CheckedBox(float radius);
    // An icon drawn with strokes, 24 units square.
    static std::shared_ptr<platform::Sprite> Icon(UiIcon icon);
};

}  // namespace qx::content
