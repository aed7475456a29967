#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace qx::platform {

class Canvas;

// Finds what a pointer touches on one canvas. Put a subclass on a canvas's object to change how
// pointers reach it (a screen in the room drawn from a texture hands over the touched texture
// coordinate); a canvas without one is hit-tested the ordinary way.
class BaseRaycaster : public Component {
public:
    // Appends the graphics under the pointer, in any order.
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    // Where the pointer meets this canvas's plane; false when it does not (a texture not touched).
    virtual bool PointerToWorld(const PointerEventData& data, Vector3& world) const = 0;
};

class GraphicRaycaster : public BaseRaycaster {
public:
    // Graphics turned away from the camera are not hit (world-space canvases).
    bool ignoreReversedGraphics = true;

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    bool PointerToWorld(const PointerEventData& data, Vector3& world) const override;

    // The ordinary way, for any canvas: an overlay takes screen pixels as they are, a camera
    // canvas drawn on screen takes them inside its camera's picture, a world canvas is met by
    // the camera's ray; a camera canvas drawn into a texture is not reached from the screen.
    static void RaycastCanvas(Canvas& canvas, const PointerEventData& data, std::vector<RaycastResult>& results,
                              bool ignoreReversed = true);
    static bool CanvasPointToWorld(const Canvas& canvas, const PointerEventData& data, Vector3& world, float* distance = nullptr,
                                   Vector3* rayDirection = nullptr);
    // Every raycast target of the canvas at a point of its plane, given in world space.
    // rayDirection (zero for none) lets reversed graphics be skipped.
    static void RaycastWorldPoint(Canvas& canvas, Vector3 world, float distance, Vector3 rayDirection,
                                  std::vector<RaycastResult>& results);
    // The raycaster pointers use for this canvas: its own component, or null for the ordinary way.
    static BaseRaycaster* Of(const Canvas& canvas);
};

}  // namespace qx::platform
