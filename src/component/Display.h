#pragma once

#include <memory>

#include "component/Hardware.h"
#include "platform/core/Math.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Camera;
class Canvas;
class GameObject;
class Material;
class RectTransform;
class Renderer;
}  // namespace qx::platform

namespace qx::component {

class Motherboard;

// A screen that shows a running board's system: linked to at most one board, it receives the
// system's interface rectangle into screenCanvas. It follows its main power (the board gives it
// while it runs): two seconds after it loses power it shows its no-signal picture for two seconds.
// While the board runs the player may zoom in: the canvas then covers the game's screen and the
// room is not drawn; zooming out puts everything back as it was. A broken screen is dark, unlinked
// and cannot zoom.
//
// The kinds differ in where the canvas lives: Monitor keeps it in the room in front of its panel,
// TexturedMonitor and Projector have it drawn into a texture (ResetCanvas puts it back after a
// zoom).
class Display : public Hardware {
public:
    platform::Ref<platform::Renderer> screen;             // the panel
    platform::Ref<platform::RectTransform> screenCanvas;  // receives the system's rectangle
    std::shared_ptr<platform::Material> brokenScreenMaterial;
    platform::Ref<platform::GameObject> trigger;   // zoom touch zone, active while zoom is allowed
    platform::Ref<platform::GameObject> noSignal;  // the no-signal picture
    platform::Ref<platform::Canvas> canvas;        // found among the children at start
    platform::Ref<Motherboard> currentBoard;
    platform::Ref<platform::RectTransform> rect;   // the canvas's rectangle
    platform::Vector2 defaultDelta{0, 0};          // its size at start
    bool isZoom = false;
    platform::Ref<platform::Camera> cam;           // the main camera, taken at start
    platform::LayerMask previousCullingMask;      // the main camera's, while zoomed
    static constexpr int kZoomedSortingOrder = -100;

    // Links the board, taking the screen from the board it showed before.
    virtual void ConnectBoard(Motherboard& board);
    // Unlinks the board, which takes its interface back.
    virtual void DisconnectBoard();
    // Makes rect the last child of screenCanvas, filling it exactly.
    virtual void ApplyScreen(platform::RectTransform& rect);
    virtual void AllowZoom(bool value);
    void ZoomIn();
    virtual void ZoomOut();
    // Follows the screen's power: off starts the no-signal picture, on cancels it.
    void RefreshScreen(bool on);
    platform::Sequence DisplayNoSignal();
    void StopNoSignalAnimation();
    bool NoSignalRunning() const { return static_cast<bool>(noSignalSequence_); }
    // Breaks the screen: unpowered, unlinked, showing its broken material.
    void Damage() override;
    // Puts the canvas back where this kind keeps it after a zoom.
    virtual void ResetCanvas() = 0;

    void Start() override;
    void OnDestroy() override;

protected:
    // The canvas a kind moved out of the display's hierarchy (to the scene root) goes when the
    // display does.
    void DestroyDetachedCanvas();

private:
    platform::SequenceHandle noSignalSequence_;
    platform::Subscription power_;
    int previousSortingOrder_ = 0;
};

}  // namespace qx::component
