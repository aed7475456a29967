/*
 * Turns a touch in the 3D room into actions on the object under it. CalculateHit ends whatever the
 * previous touch began, picks an object along the camera ray, and may then start a carry, break a
 * connector, show item details, deliver a tap or configuration step, and light slot hints. A carry
 * hangs the body on a spring from a kinematic dragger, which CarryStep moves each frame along the
 * pointer's ray at currentDrag's distance. The scroll, slider and wheel paths meet in
 * OnDistanceChanged, which sets that distance, and End undoes a carry's changes to the body.
 */
#include "world/Raycast.h"

#include <algorithm>
#include <cmath>

#include "component/Case.h"
#include "component/Connector.h"
#include "component/Display.h"
#include "component/HardwareSlot.h"
#include "component/Motherboard.h"
#include "component/Slot.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Camera.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/IReceiverDown.h"
#include "world/Hint.h"
#include "world/Item.h"
#include "world/TouchSurface.h"

namespace qx::world {

using namespace qx::platform;

namespace {

// Of the distance control's scroll range, per wheel step.
constexpr float kWheelStep = 0.1f;
// Below this the automatic rotation sets the target rotation exactly (degrees).
constexpr float kSmallestAngle = 1e-3f;
// A step is one frame of the carry, so a part 90 degrees off takes about 90 frames to face the
// camera.
constexpr float kTurnPerStep = 1;  // degrees

bool RotationFrozen(const Rigidbody& body) {
    // The whole mask is compared, so a body with only some of the FreezeRotation bits set does not
    // count as frozen.
    return (body.constraints() & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

// The object a hit names: the body's when the collider belongs to one, else the collider's own.
GameObject* HitObject(const RaycastHit& hit) {
    Transform* t = hit.transform();
    return t ? &t->gameObject() : nullptr;
}

// The hit collider carries the tag, or the object it belongs to does.
bool Tagged(const RaycastHit& hit, const char* tag) {
    if (hit.collider && hit.collider->gameObject().CompareTag(tag)) return true;
    GameObject* go = HitObject(hit);
    return go && go->CompareTag(tag);
}

// Searches upwards from the collider's own object first, then from the object the hit names, so
// the part nearest to the touched collider wins.
template <class T>
T* FindOnHit(const RaycastHit& hit) {
    if (hit.collider) {
        if (T* t = hit.collider->gameObject().template GetComponentInParent<T>()) return t;
    }
    GameObject* go = HitObject(hit);
    return go ? go->GetComponentInParent<T>() : nullptr;
}

ui::IReceiverDown* TapTargetOn(GameObject& go) {
    for (const auto& c : go.components()) {
        // A disabled receiver is passed over, so another one on the same object can still take the
        // tap.
        if (!c->isActiveAndEnabled()) continue;
        if (auto* receiver = dynamic_cast<ui::IReceiverDown*>(c.get())) return receiver;
    }
    return nullptr;
}

// Turns `from` towards `to` by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // This also covers equal rotations, where the division below would be by zero. At 90 degrees
    // apart with a limit of 1, the result lies 1/90 of the way.
    if (angle <= maxDegrees) return to;
    return Slerp(from, to, maxDegrees / angle);
}

}  // namespace

void Raycast::Start() {
    if (!cam) cam = GetComponent<Camera>();
    if (showHint) GatherSlots();
    if (GameObject* touch = GameObject::FindByName(TouchSurface::kName)) {
        if (auto* surface = touch->GetComponent<TouchSurface>()) {
            down_ = surface->pointerDown.Subscribe([this](const PointerEventData& d) { CalculateHit(d); });
            up_ = surface->pointerUp.Subscribe([this](const PointerEventData& d) { TouchExit(d); });
        }
    }
    if (distanceScroll) distance_ = distanceScroll->onValueChanged.Subscribe([this](Vector2 v) { OnDistanceChanged(v); });
    if (distanceObj) distanceObj->SetActive(false);
}

void Raycast::OnDestroy() {
    // The dragger is an object of its own, created by StartCarry, so it would otherwise stay in
    // the scene.
    if (dragger_) Destroy(dragger_.get());
}

void Raycast::CalculateHit(const PointerEventData& data) { CalculateHit(data.position, data.pointerId); }

void Raycast::TouchExit(const PointerEventData& data) { TouchExit(data.pointerId); }

void Raycast::TouchExit(int pointerId) {
    // Only the finger that began the action ends it; lifting another one changes nothing.
    if (!pointer || pointer->id != pointerId) return;
    End();
    pointer.reset();
}

Ray Raycast::RayThrough(Vector2 screen) const { return cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0)); }

void Raycast::CalculateHit(Vector2 screenPosition, int pointerId) {
    End();
    // Recorded before anything can fail, so that TouchExit recognises the finger even when it hit
    // nothing, and before StartCarry, because the carry aims through this position.
    pointer = Pointer{pointerId, screenPosition};
    if (!cam) return;

    RaycastHit hit;
    if (!Pick(screenPosition, hit)) return;
    const Ray ray = RayThrough(screenPosition);
    Ref<GameObject> hitObject(HitObject(hit));

    Rigidbody* body = hit.rigidbody();
    // Kinematic bodies and those with frozen rotation are treated as fixed in place and cannot be
    // picked up.
    if (dragRigidbody && body && !body->isKinematic() && !RotationFrozen(*body)) StartCarry(*body, hit, ray);

    if (RemoveMode && hitObject) {
        if (auto* connector = hitObject->GetComponent<component::Connector>()) connector->Break();
    }

    if (hitObject && detailText) {
        if (auto* item = hitObject->GetComponent<Item>()) {
            const std::string info = item->GetInfo();
            if (!info.empty()) detailText->SetText(info);
        }
    }

    ui::IReceiverDown* target = hit.collider ? TapTargetOn(hit.collider->gameObject()) : nullptr;
    // The touched collider has the first say. The object owning the body is asked only when it is
    // a different one, so the same components are not searched twice.
    if (!target && hitObject && (!hit.collider || hitObject.get() != &hit.collider->gameObject())) {
        target = TapTargetOn(*hitObject);
    }
    // A tap receiver takes precedence: touching one never counts as a step in connecting a
    // monitor.
    if (target) target->Hit();
    else if (configuration) Configure(hit);

    if (showHint && hitObject && hitObject->GetComponent<Hint>()) ShowHints(*hitObject);
}

bool Raycast::Pick(Vector2 screenPosition, RaycastHit& hit) const {
    if (!cam) return false;
    const Ray ray = RayThrough(screenPosition);
    // The player's own body surrounds the camera: look past it.
    for (const RaycastHit& h : Physics::RaycastAll(ray.origin, ray.direction, maxDistance, layer)) {
        const GameObject* owner = h.collider ? &h.collider->gameObject() : nullptr;
        bool ours = false;
        // Climbs from this object through its parents; a collider on any of them is the player's
        // own.
        for (const GameObject* g = &gameObject(); g && owner && !ours; g = g->parent()) ours = g == owner;
        if (ours) continue;
        hit = h;
        return true;
    }
    return false;
}

void Raycast::StartCarry(Rigidbody& body, const RaycastHit& hit, const Ray& ray) {
    // The dragger and its spring are built at the first carry and reused by later ones.
    if (!dragger_) {
        GameObject* go = GameObject::Create("Dragger");
        go->SetLayer(Layers::kIgnoreRaycast);
        go->AddComponent<Rigidbody>().SetIsKinematic(true);
        auto& joint = go->AddComponent<SpringJoint>();
        // The anchor is set by hand for each body below, so the joint must not work out its own.
        joint.SetAutoConfigureConnectedAnchor(false);
        joint.SetEnabled(false);
        dragger_ = go;
        spring = &joint;
    }
    spring->SetSpring(targetSpring);
    spring->SetDamper(targetDamper);

    Drag drag;
    drag.target = &body.gameObject();
    // The body's settings are recorded before CarryStep changes them at its first step; End puts
    // these values back.
    drag.oldDrag = body.drag();
    drag.oldAngularDrag = body.angularDrag();
    drag.oldConstrains = body.constraints();
    Vector3 at;
    if (AutoRotation) {
        // An automatically turned part is held by its centre of mass, so that it turns in place;
        // otherwise it hangs from the very point touched.
        at = body.worldCenterOfMass();
        drag.distance = glm::length(at - ray.origin);
    } else {
        at = hit.point;
        drag.distance = hit.distance;
    }
    // Set before the sequence starts, since CarryStep gives up when there is no current drag.
    currentDrag = drag;
    dragger_->transform().SetPosition(at);
    spring->SetConnectedBody(&body);
    // The anchor is the grip point in the body's own space, and the dragger stands at the same
    // point, so the spring starts unstretched and gives no jerk.
    spring->SetConnectedAnchor(body.transform().InverseTransformPoint(at));
    spring->SetEnabled(true);
    carry_ = StartSequence(Carry());
}

Sequence Raycast::Carry() {
    bool first = true;
    while (CarryStep(first)) {
        first = false;
        co_await NextFrame();
    }
}

// Does one frame of the carry and returns false when it is over, which ends the loop in Carry. The
// target is looked up afresh each time, because it may be destroyed while it hangs on the spring.
bool Raycast::CarryStep(bool first) {
    if (!currentDrag) return false;
    GameObject* target = currentDrag->target.get();
    Rigidbody* body = target ? target->GetComponent<Rigidbody>() : nullptr;
    if (!body) {
        End();
        return false;
    }
    if (first) {
        body->SetDrag(targetDrag);
        body->SetAngularDrag(targetAngularDrag);
        ShowDistanceControl(true);
        // Added to the constraints already there, so position locks on the body stay in force.
        if (LockRotation) body->SetConstraints(body->constraints() | RigidbodyConstraints::FreezeRotation);
        carriedLayer_ = target->layer();
    }

    if (AutoRotation && !body->isKinematic() && cam) {
        Vector3 toCamera = cam->transform().position() - body->position();
        // Dropping the height keeps the part upright: it turns only about the vertical axis.
        toCamera.y = 0;
        // With the camera straight above or below the part, no horizontal direction is left to
        // normalise, so the turn is skipped for this frame.
        if (glm::length(toCamera) > 1e-5f) {
            const Quaternion facing = LookRotation(glm::normalize(toCamera));
            const Quaternion now = body->rotation();
            if (Angle(now, facing) < kSmallestAngle) body->MoveRotation(facing);
            else body->MoveRotation(RotateTowards(now, facing, kTurnPerStep));
        }
    }

    if (cam && dragger_) dragger_->transform().SetPosition(RayThrough(PointerPosition()).GetPoint(currentDrag->distance));

    if (target->layer() != carriedLayer_) {
        // A slot took the part (fitted parts have a layer of their own); freed, it goes on.
        if (target->layer() != Layers::kDefault) {
            End();
            return false;
        }
        carriedLayer_ = Layers::kDefault;
    }
    return true;
}

Vector2 Raycast::PointerPosition() {
    if (!pointer) return Vector2(0);
    if (EventSystem* events = EventSystem::Current()) {
        // When the event system no longer knows the pointer, the last position seen stays in use.
        if (const PointerEventData* data = events->pointer(pointer->id)) pointer->position = data->position;
    }
    return pointer->position;
}

// Can be called at any time and repeatedly: without a current drag it only puts out hints and
// clears the detail text.
void Raycast::End() {
    if (currentDrag) {
        carry_.Stop();
        if (spring) {
            // The body is reached through the spring, so its settings have to be restored before
            // the spring lets go of it. A destroyed body is simply skipped.
            if (Rigidbody* body = spring->connectedBody()) {
                body->SetConstraints(currentDrag->oldConstrains);
                body->SetDrag(currentDrag->oldDrag);
                body->SetAngularDrag(currentDrag->oldAngularDrag);
            }
            spring->SetConnectedBody(nullptr);
            spring->SetEnabled(false);
        }
        ShowDistanceControl(false);
        currentDrag.reset();
    }
    // Hints lit by a tap that carried nothing go out with the next action too.
    if (hintsShown_) HideHints();
    if (detailText) detailText->SetText("");
}

Rigidbody* Raycast::carriedBody() const {
    if (!currentDrag || !currentDrag->target) return nullptr;
    return currentDrag->target->GetComponent<Rigidbody>();
}

void Raycast::OnDistanceChanged(Vector2 value) {
    // The slider shows how far: 0 at the near end, 1 at the far one.
    float far = 1 - value.y;
    if (distanceSlider) {
        distanceSlider->SetValue(far);
        // The value is read back so that any limit the slider applies also holds for the distance.
        far = distanceSlider->value();
    }
    // A scroll position of 0.75 gives far 0.25, a quarter of the way from kNearDistance to
    // maxDistance.
    if (currentDrag) currentDrag->distance = kNearDistance + (maxDistance - kNearDistance) * Mathf::Clamp01(far);
}

float Raycast::DistancePosition(float metres) const {
    // The inverse of the mapping in OnDistanceChanged: kNearDistance gives 1, maxDistance 0. The
    // lower bound on the divisor avoids dividing by zero when the two are equal. Distances outside
    // the span give results outside 0 to 1.
    return 1 - (metres - kNearDistance) / std::max(maxDistance - kNearDistance, 1e-3f);
}

void Raycast::ScrollDistance(float steps) {
    if (!currentDrag || steps == 0) return;
    const float position = distanceScroll ? distanceScroll->verticalNormalizedPosition() : DistancePosition(currentDrag->distance);
    // Positive steps raise the position and so bring the part nearer; 0.95 plus one step is 1.05,
    // which is then clamped to 1.
    ScrollDistanceTo(position + steps * kWheelStep);
}

void Raycast::ScrollDistanceTo(float position) {
    position = Mathf::Clamp01(position);
    if (distanceScroll) distanceScroll->SetVerticalNormalizedPosition(position);
    // The scroll area reports its own moves; say it here too for one that did not move.
    OnDistanceChanged(Vector2(0, position));
}

void Raycast::ShowDistanceControl(bool show) {
    if (distanceObj) distanceObj->SetActive(show);
    if (!show || !currentDrag) return;
    const float position = DistancePosition(currentDrag->distance);
    if (distanceScroll) distanceScroll->SetVerticalNormalizedPosition(position);
    // The control starts from the grip distance, and this call also pulls a grip outside the
    // allowed span back into it.
    OnDistanceChanged(Vector2(0, Mathf::Clamp01(position)));
}

void Raycast::SetConfiguration(bool on) {
    configuration = on;
    // Leaving the mode forgets a half-made choice, so the next session starts by picking a monitor
    // again.
    if (!on) selectedMonitor = nullptr;
}

void Raycast::SetDragRigidbody(bool allowed) {
    dragRigidbody = allowed;
    // Withdrawing permission also drops a part that is being carried.
    if (!allowed) End();
}

void Raycast::Configure(const RaycastHit& hit) {
    // Tags name the three kinds of object; parts built without them are known by what they are.
    if (selectedMonitor) {
        auto* board = FindOnHit<component::Motherboard>(hit);
        auto* computerCase = FindOnHit<component::Case>(hit);
        if (Tagged(hit, "Motherboard") || board) {
            if (board) board->ConnectMonitor(*selectedMonitor);
            CompleteConfiguration();
        } else if (Tagged(hit, "Case") || computerCase) {
            component::HardwareSlot* slot = computerCase ? computerCase->Motherboard() : nullptr;
            // A case passes the monitor on to the board in its slot. If the slot is missing, not
            // ready or holds no motherboard, nothing is connected, yet the configuration still
            // ends.
            if (slot && slot->Ready()) {
                if (auto* held = dynamic_cast<component::Motherboard*>(slot->Hardware())) held->ConnectMonitor(*selectedMonitor);
            }
            CompleteConfiguration();
        }
        return;
    }
    // A screen: tagged "Monitor", or any object of a Display.
    if (auto* display = FindOnHit<component::Display>(hit)) {
        selectedMonitor = display;
        ConfigurationStateChanged.Raise(false);
    }
}

void Raycast::CompleteConfiguration() {
    // The mode is switched off before the event is raised, so listeners already see the finished
    // state.
    SetConfiguration(false);
    ConfigurationStateChanged.Raise(true);
}

void Raycast::GatherSlots() {
    // The list is rebuilt from nothing, so slots removed from the scene drop out and none is
    // listed twice.
    slots.clear();
    for (component::Slot* slot : FindObjectsOfType<component::Slot>(true)) {
        slot->EnableHint();
        slots.emplace_back(slot);
    }
}

void Raycast::ShowHints(GameObject& hit) {
    const Hint* hint = hit.GetComponent<Hint>();
    const Item* item = hit.GetComponent<Item>();
    if (!hint || !item) return;
    // Parts bought or spawned since the room started bring slots of their own.
    GatherSlots();
    for (const Ref<component::Slot>& slot : slots) {
        // A slot lights up only if it has the hint's target and also accepts the item's match.
        if (!slot || slot->target != hint->str || !slot->IsMatch(item->match)) continue;
        slot->ShowHint(true);
        // Set only when a slot was really lit, which lets End skip HideHints the rest of the time.
        hintsShown_ = true;
    }
}

void Raycast::HideHints() {
    for (const Ref<component::Slot>& slot : slots) {
        // A slot may have been destroyed since its hint was lit, so each reference is checked.
        if (slot) slot->ShowHint(false);
    }
    hintsShown_ = false;
}

}  // namespace qx::world
