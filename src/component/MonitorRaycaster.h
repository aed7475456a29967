#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/GraphicRaycaster.h"

namespace qx::platform {
class CanvasGroup;
class GameObject;
struct RaycastHit;
}  // namespace qx::platform

namespace qx::component {

// The raycaster of a canvas that the room shows as a picture on a screen (a textured monitor, a
// screen of the room's receiver). Pointers reach the canvas only through its screens: the point
// the pointer touches on a screen, as a texture coordinate, is the point of the canvas that is hit.
// The receiver hands that coordinate over every frame (ChangeCoordinate); a touch that lands
// before it did is cast here through the main camera at once, so a tap is never lost.
//
// While the canvas is drawn on the game's screen itself (a zoomed screen) it is hit-tested the
// ordinary way.
class MonitorRaycaster : public platform::GraphicRaycaster {
public:
    platform::Vector2 size{0, 0};     // the canvas rectangle's size
    platform::Vector2 current{0, 0};  // the last texture coordinate, 0 to 1
    bool inRange = false;
    platform::Ref<platform::CanvasGroup> group;

    void ChangeCoordinate(platform::Vector2 coordinate);
    void Raycast(const platform::PointerEventData& data, std::vector<platform::RaycastResult>& results) override;
    bool PointerToWorld(const platform::PointerEventData& data, platform::Vector3& world) const override;

    // The objects (tagged "Monitor", with a collider) on which this canvas is shown.
    void AddTarget(platform::GameObject& target);
    void RemoveTarget(const platform::GameObject& target);
    bool IsTarget(const platform::GameObject& target) const;

    // The texture coordinate a ray hit on a screen: the mesh's own for a mesh collider with
    // coordinates, else the point's place on the face of a box collider (u right, v up, as a quad
    // facing −Z). False for anything else.
    static bool TextureCoordinate(const platform::RaycastHit& hit, platform::Vector2& uv);
    // The screen object that a ray from the main camera through this screen point meets first,
    // and its texture coordinate there; null when it meets none tagged "Monitor".
    static platform::GameObject* CastFromMainCamera(platform::Vector2 screenPoint, platform::Vector2& uv);

    void Start() override;

private:
    bool DrawnOnScreen() const;
    bool CoordinateFor(const platform::PointerEventData& data, platform::Vector2& uv) const;
    bool CanvasPoint(platform::Vector2 uv, platform::Vector3& world) const;

    std::vector<platform::Ref<platform::GameObject>> targets_;
};

}  // namespace qx::component
