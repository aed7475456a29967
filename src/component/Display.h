#pragma once

#include <memory>

#include "component/Hardware.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class GameObject;
class Material;
class RectTransform;
class Renderer;
}  // namespace qx::platform

namespace qx::component {

class Motherboard;

// A screen that shows a running board's system: linked to at most one board, it receives the
// system's interface rectangle into screenCanvas. This base holds the link, the hand-over, the
// zoom permission and breaking; the kinds of screen (a canvas in the world, a rendered texture, a
// projector) derive from it and add their canvas handling, zoom and no-signal picture by
// overriding the virtual operations below (calling this base's version where it acts).
class Display : public Hardware {
public:
    platform::Ref<platform::Renderer> screen;             // the panel
    platform::Ref<platform::RectTransform> screenCanvas;  // receives the system's rectangle
    std::shared_ptr<platform::Material> brokenScreenMaterial;
    platform::Ref<platform::GameObject> trigger;   // zoom touch zone, active while zoom is allowed
    platform::Ref<platform::GameObject> noSignal;  // the no-signal picture
    platform::Ref<Motherboard> currentBoard;

    // Links the board, taking the screen from the board it showed before.
    virtual void ConnectBoard(Motherboard& board);
    // Unlinks the board, which takes its interface back.
    virtual void DisconnectBoard();
    // Makes rect the last child of screenCanvas, filling it exactly.
    virtual void ApplyScreen(platform::RectTransform& rect);
    virtual void AllowZoom(bool value);
    virtual void ZoomOut() {}
    // Breaks the screen: unpowered, unlinked, showing its broken material.
    void Damage() override;
    // Puts the canvas back where this kind keeps it after a zoom.
    virtual void ResetCanvas() = 0;
};

}  // namespace qx::component
