#pragma once

#include <memory>

namespace qx::platform {
struct Sprite;
}

namespace qx::content {

// The pictures of the room's toolbar and on-screen controls: white strokes on clear, 24 canvas
// units square (two pixels per unit), tinted by the images that show them. Each is drawn once.
enum class ToolIcon {
    ZoomIn, ZoomOut, Lock, Unlock, Remove, Select, SelectMonitor, SelectCase, AutoOn, AutoOff,
    WiringOn, WiringOff, Run,
};

std::shared_ptr<platform::Sprite> ToolIconSprite(ToolIcon icon);

}  // namespace qx::content
