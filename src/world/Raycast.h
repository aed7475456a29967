#pragma once

#include <optional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Camera;
class GameObject;
class PointerEventData;
class ScrollRect;
class Slider;
class SpringJoint;
class Text;
struct RaycastHit;
}  // namespace qx::platform
namespace qx::component {
class Display;
class Slot;
}  // namespace qx::component

namespace qx::world {

// One carry: the carried body's object, what the body was like before, and how far in front of
// the camera it is held.
struct Drag {
    platform::Ref<platform::GameObject> target;
    float oldDrag = 0;
    float oldAngularDrag = 0;
    float distance = 0;  // metres along the ray through the touch
    platform::RigidbodyConstraints oldConstrains = platform::RigidbodyConstraints::None;
};

// The player's pointer interaction, on the player's camera. A press on the room's touch surface
// casts a ray through the touch: a loose body is carried on a spring that follows the finger, a
// fitted part is knocked out in remove mode, an item shows its description, a tap target hears
// Hit(), and in configuration mode a monitor is linked to a board. End() stops whatever is in
// progress and is safe at any time.
class Raycast : public platform::Component {
public:
    static constexpr float kNearDistance = 2;  // m: the near end of the carry distance

    platform::LayerMask layer = platform::Physics::DefaultRaycastLayers;
    float maxDistance = 10;  // m: reach of a touch, and the far end of the carry distance
    float targetSpring = 100;
    float targetDamper = 5;
    float targetDrag = 10;
    float targetAngularDrag = 5;
    bool showHint = true;
    bool LockRotation = false;
    bool RemoveMode = false;
    bool configuration = false;
    // false when a monitor has been chosen, true when the link is done.
    platform::Event<bool> ConfigurationStateChanged;
    bool AutoRotation = false;
    bool dragRigidbody = true;  // picking up is allowed (seats forbid it while the player sits)
    platform::Ref<platform::GameObject> distanceObj;
    platform::Ref<platform::ScrollRect> distanceScroll;  // vertical position 1 near, 0 far
    platform::Ref<platform::Slider> distanceSlider;
    platform::Ref<platform::Text> detailText;
    platform::Ref<platform::Camera> cam;
    std::vector<platform::Ref<component::Slot>> slots;
    platform::Ref<platform::SpringJoint> spring;
    std::optional<Drag> currentDrag;
    // The touch that started the current action, and where it was last seen on the screen.
    struct Pointer {
        int id = 0;
        platform::Vector2 position{0, 0};
    };
    std::optional<Pointer> pointer;
    platform::Ref<component::Display> selectedMonitor;

    // Pointer down and up on the touch surface.
    void CalculateHit(const platform::PointerEventData& data);
    void TouchExit(const platform::PointerEventData& data);
    // The same from a screen point (pixels from the bottom left) and a pointer id.
    void CalculateHit(platform::Vector2 screenPosition, int pointerId);
    void TouchExit(int pointerId);

    // What a touch at this screen point hits first within reach, looking past the player's body.
    bool Pick(platform::Vector2 screenPosition, platform::RaycastHit& hit) const;

    virtual void End();
    // From the distance control's scroll area.
    void OnDistanceChanged(platform::Vector2 value);
    // Moves the distance control by `steps` (mouse wheel steps: up brings the carry nearer).
    void ScrollDistance(float steps);
    // Moves the distance control to a scroll position (1 near, 0 far), as a finger on it would.
    void ScrollDistanceTo(float position);
    // The scroll position of the distance control that holds a carry at `metres`.
    float DistancePosition(float metres) const;

    bool Configuration() const { return configuration; }
    // Off also forgets the chosen monitor.
    void SetConfiguration(bool on);
    bool DragRigidbody() const { return dragRigidbody; }
    // Off also ends any carry.
    void SetDragRigidbody(bool allowed);

    bool carrying() const { return currentDrag.has_value(); }
    platform::Rigidbody* carriedBody() const;
    // The dragger object the spring hangs on (null before the first carry).
    platform::GameObject* dragger() const { return dragger_.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    platform::Sequence Carry();
    // One step of the carry; false when it has ended.
    bool CarryStep(bool first);
    void StartCarry(platform::Rigidbody& body, const platform::RaycastHit& hit, const platform::Ray& ray);
    void Configure(const platform::RaycastHit& hit);
    void ShowHints(platform::GameObject& hit);
    void HideHints();
    void GatherSlots();
    void ShowDistanceControl(bool show);
    platform::Vector2 PointerPosition();
    platform::Ray RayThrough(platform::Vector2 screen) const;
    void CompleteConfiguration();

    platform::Ref<platform::GameObject> dragger_;
    platform::SequenceHandle carry_;
    platform::Subscription down_, up_, distance_;
    int carriedLayer_ = 0;
    bool hintsShown_ = false;
};

}  // namespace qx::world
