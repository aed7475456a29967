#include "app/commands/InteractionCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "app/commands/HardwareCommands.h"
#include "app/commands/Refs.h"
#include "app/console/Console.h"
#include "component/Connector.h"
#include "component/Slot.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "world/Functions.h"
#include "world/InputManager.h"
#include "world/Item.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/Raycast.h"
#include "world/Seat.h"
#include "world/TouchSurface.h"

namespace qx::app {

using namespace qx::platform;
using world::InputManager;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFinger = 7;              // the console's finger
constexpr double kLegTime = 6.0;        // s: the longest a drag takes from one point to the next
constexpr float kWaypointReach = 0.06f;  // m: close enough to a point on the way
constexpr float kTargetReach = 0.003f;   // m: close enough to where the drag ends (and the way into a slot starts)
constexpr float kApproach = 0.35f;      // m: a slot is entered from this far out
constexpr float kLift = 0.3f;           // m: a carried part is lifted this much before it travels
constexpr double kSettleTime = 4.0;     // s: the longest a part is given to hang still
constexpr float kLowering = 0.25f;      // m/s: how fast the last stretch is travelled
constexpr float kStallReach = 0.02f;    // m: near enough to a point on the way that the part cannot get nearer to
constexpr float kProgress = 0.0005f;    // m: what counts as coming nearer
constexpr double kStallTime = 0.5;      // s: how long a part may come no nearer before it counts as stuck
constexpr float kFollow = 0.05f;        // of a turn of the held part the aim takes up per frame

void Advance(CommandContext& c, double seconds = kFrame) { c.console().host().AdvanceGame(seconds, kFrame); }

world::Player& RoomPlayer(CommandContext& c) {
    world::Player* player = world::Player::Instance();
    if (!player) c.Fail("the room has no player");
    return *player;
}

world::Raycast& RoomRaycast(CommandContext& c) {
    auto* raycast = RoomPlayer(c).GetComponentInChildren<world::Raycast>(true);
    if (!raycast || !raycast->cam) c.Fail("the player has no pointer");
    return *raycast;
}

std::string Point(Vector3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
    return buf;
}

// The console's finger: each touch change is one frame of the game.
struct Finger {
    CommandContext& c;
    Vector2 at{0, 0};
    bool down = false;

    void Push(TouchPhase phase, Vector2 p) {
        at = p;
        Input::state().PushTouch(kFinger, phase, p, false);
        Advance(c);
    }
    void Down(Vector2 p) {
        down = true;
        Push(TouchPhase::Began, p);
    }
    void Move(Vector2 p) { Push(TouchPhase::Moved, p); }
    void Up() {
        if (!down) return;
        down = false;
        Push(TouchPhase::Ended, at);
    }
};

std::optional<Vector2> OnScreen(const Camera& cam, Vector3 world) {
    const Vector3 s = cam.WorldToScreenPoint(world);
    if (!(s.z > cam.nearClipPlane)) return std::nullopt;
    if (s.x < 0 || s.y < 0 || s.x >= static_cast<float>(Screen::width()) || s.y >= static_cast<float>(Screen::height())) return std::nullopt;
    return Vector2(s.x, s.y);
}

bool Within(const GameObject* go, const GameObject& root) {
    for (; go; go = go->parent()) {
        if (go == &root) return true;
    }
    return false;
}

// What the interface has on top at a screen point: the touch surface, or the control in the way.
const GameObject* TopmostControl(Vector2 screen) {
    EventSystem* events = EventSystem::Current();
    if (!events) return nullptr;
    PointerEventData data;
    data.position = screen;
    std::vector<RaycastResult> results;
    events->RaycastAll(data, results);
    return results.empty() ? nullptr : results.front().gameObject.get();
}

bool IsTouchSurface(const GameObject* go) {
    for (; go; go = go->parent()) {
        if (go->GetComponent<world::TouchSurface>()) return true;
    }
    return false;
}

// How badly a body held at `grab` hangs: one held off the line above its centre of mass swings
// round under it, and one held below it turns over (a case held by its bottom panel dangles
// upside down and rests a corner on the floor, short of where it was carried to).
float HangCost(const Rigidbody& body, Vector3 grab) {
    const Vector3 off = grab - body.worldCenterOfMass();
    return std::hypot(off.x, off.z) + (off.y < 0 ? 10 - off.y : 0.0f);
}

// A screen point where a finger would touch `target` (an item or one of its parts) first: on one
// of its colliders, not behind anything in the room nor under a control.
// With `body`, the touch must land on that body's own colliders (not on a part fitted to it), and
// of the points that do, the one it hangs best from is taken.
Vector2 TouchPoint(CommandContext& c, world::Raycast& raycast, GameObject& target, const std::string& name,
                   const Rigidbody* body = nullptr) {
    std::string reason = name + " is not in view";
    std::optional<Vector2> best;
    float bestCost = 0;
    for (Collider* collider : target.GetComponentsInChildren<Collider>()) {
        if (!collider->enabled() || collider->isTrigger()) continue;
        const Bounds b = collider->bounds();
        static constexpr float kSpots[] = {0, -0.35f, 0.35f};
        for (float fx : kSpots) {
            for (float fy : kSpots) {
                for (float fz : kSpots) {
                    const Vector3 p = b.center + b.extents * Vector3(fx, fy, fz) * 2.0f;
                    const std::optional<Vector2> screen = OnScreen(*raycast.cam, p);
                    if (!screen) continue;
                    RaycastHit hit;
                    if (!raycast.Pick(*screen, hit) || !hit.collider) {
                        reason = name + " is out of reach";
                        continue;
                    }
                    if (!Within(&hit.collider->gameObject(), target)) {
                        reason = name + " is behind " + hit.collider->gameObject().name();
                        continue;
                    }
                    if (body && hit.rigidbody() != body) {
                        reason = name + " is covered by what is fitted to it";
                        continue;
                    }
                    const GameObject* top = TopmostControl(*screen);
                    if (top && !IsTouchSurface(top)) {
                        reason = name + " is under the control " + top->name();
                        continue;
                    }
                    if (!body) return *screen;
                    const float cost = HangCost(*body, hit.point);
                    if (!best || cost < bestCost) {
                        best = *screen;
                        bestCost = cost;
                    }
                }
            }
        }
    }
    if (best) return *best;
    c.Fail(reason);
}

GameObject& PartOf(CommandContext& c, world::Item& item, const std::string& ref, const std::string& part) {
    if (GameObject* go = item.gameObject().Find(part)) return *go;
    for (Transform* t : item.gameObject().GetComponentsInChildren<Transform>(true)) {
        if (t->gameObject().name() == part) return t->gameObject();
    }
    c.Fail(ref + " has no part " + part);
}

void TapAt(CommandContext& c) {
    if (c.count() != 2) c.Fail("usage: tap-at X Y");
    Finger finger{c};
    finger.Down(Vector2(static_cast<float>(c.Number(0)), static_cast<float>(c.Number(1))));
    finger.Up();
}

void TapItem(CommandContext& c) {
    if (c.count() != 1 && c.count() != 2) c.Fail("usage: tap-item REF [PART]");
    world::Raycast& raycast = RoomRaycast(c);
    world::Item& item = ResolveItem(c, c.Arg(0));
    GameObject& target = c.count() == 2 ? PartOf(c, item, c.Arg(0), c.Arg(1)) : item.gameObject();
    const Vector2 at = TouchPoint(c, raycast, target, c.Arg(0));
    Finger finger{c};
    finger.Down(at);
    finger.Up();
}

// The way into a slot that nothing of the room blocks. A long thin slot (memory) is entered end
// first along its length, so that only its own volume is met; others from above, or out of one
// of the host's sides.
Vector3 ApproachOf(const component::Slot& slot, const GameObject& item) {
    const Transform& t = slot.transform();
    const Vector3 centre = slot.VolumeCentre();
    std::vector<Vector3> ways;
    if (const BoxCollider* box = slot.Volume()) {
        const Vector3 size = box->size() * t.lossyScale();
        const Vector3 axes[] = {t.right(), t.up(), t.forward()};
        int longest = 0;
        for (int i = 1; i < 3; ++i) {
            if (size[i] > size[longest]) longest = i;
        }
        const float middle = std::max(size[(longest + 1) % 3], size[(longest + 2) % 3]);
        if (size[longest] >= 3 * middle && std::fabs(axes[longest].y) < 0.5f) {
            ways.push_back(axes[longest]);
            ways.push_back(-axes[longest]);
        }
    }
    const Transform& host = slot.InsertPoint();
    for (const Vector3& way : {Vec3::up, -host.right(), host.right(), -host.forward(), host.forward(), host.up()}) ways.push_back(way);
    // Whether anything but the part itself lies along a ray.
    auto clear = [&item](Vector3 from, Vector3 direction, float length) {
        for (const RaycastHit& h : Physics::RaycastAll(from, direction, length, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
            if (h.collider && !Within(&h.collider->gameObject(), item)) return false;
        }
        return true;
    };
    constexpr float kLength = kApproach + 0.1f;
    constexpr float kShort = 0.02f;  // the way back in stops short of what the slot holds already
    std::vector<Vector3> blockedWays;
    for (const Vector3& way : ways) {
        // Out and back in: a ray starting among a case's panels can slip past one of them, and a
        // way along one found blocked is blocked too.
        const bool blocked = std::any_of(blockedWays.begin(), blockedWays.end(), [&](Vector3 b) { return glm::dot(b, way) > 0.999f; }) ||
                             !clear(centre, way, kLength) || !clear(centre + way * kLength, -way, kLength - kShort);
        if (!blocked) return way;
        blockedWays.push_back(way);
    }
    return Vec3::up;
}

// With automatic rotation on, the body has turned to face the camera (what the pointer turns it to).
bool Faces(const world::Raycast& raycast, const Rigidbody& body) {
    if (!raycast.AutoRotation || !raycast.cam) return true;
    Vector3 toCamera = raycast.cam->transform().position() - body.position();
    toCamera.y = 0;
    if (glm::length(toCamera) < 1e-4f) return true;
    return Angle(body.rotation(), LookRotation(glm::normalize(toCamera))) < 2.0f;
}

// Carries `item` with the console's finger through `points` (where the item's origin goes; the
// last is where it ends), as a player would: down on the item, then the finger and the distance
// control move so that the item follows the path. The finger stays down until `done` holds,
// which may end the carry early. Returns whether `done` held (or, without one, the end was reached).
bool Carry(CommandContext& c, world::Item& item, const std::string& ref, std::vector<Vector3> points, const std::function<bool()>& done) {
    world::Raycast& raycast = RoomRaycast(c);
    Ref<world::Raycast> pointer(&raycast);
    Ref<GameObject> go(&item.gameObject());
    Rigidbody* own = item.GetComponent<Rigidbody>();
    if (!own) c.Fail(ref + " cannot be picked up");
    const Vector2 start = TouchPoint(c, raycast, item.gameObject(), ref, own);
    Finger finger{c};
    try {
        finger.Down(start);
        Rigidbody* body = pointer ? pointer->carriedBody() : nullptr;
        if (!body || !go || &body->gameObject() != go.get()) c.Fail(ref + " cannot be picked up");
        Ref<Rigidbody> carried(body);
        const Vector3 anchor = pointer->spring->connectedAnchor();
        auto grab = [&] { return carried->transform().TransformPoint(anchor); };
        // The spring holds a body m g / k below the point it is held at.
        const Vector3 sag(0, carried->mass() * std::fabs(Physics::gravity().y) / std::max(pointer->targetSpring, 1.0f), 0);
        points.insert(points.begin(), {carried->position() + Vec3::up * kLift, points.front() + Vec3::up * kLift});
        // Where the finger holds it, from its origin. The aim follows a turning part only
        // slowly: followed at once, a part held off its centre is swung round and round.
        Vector3 held = grab() - carried->position();

        for (std::size_t leg = 0; leg < points.size(); ++leg) {
            const Vector3 w = points[leg];
            // The last two points are exact: the way into a slot is straight.
            const float reach = leg + 2 >= points.size() ? kTargetReach : kWaypointReach;
            // The last stretch is travelled slowly, as a hand lowers a part onto its place: a
            // thin part flung at it would pass through the thin board it should come to rest on.
            const bool last = leg > 0 && leg + 1 == points.size();
            const Vector3 from = last ? points[leg - 1] : w;
            const float stretch = std::max(glm::length(w - from), 1e-4f);
            Vector3 correction(0);
            bool reached = false;
            float nearest = std::numeric_limits<float>::infinity();
            double since = 0;  // s since the part last came nearer
            for (double t = 0; t < kLegTime && !reached; t += kFrame) {
                if (done && done()) {
                    finger.Up();
                    return true;
                }
                if (!go || !carried || !pointer || !pointer->carrying()) c.Fail(ref + " was let go on the way");
                const Vector3 error = w - carried->position();
                const float miss = glm::length(error);
                if (miss < nearest - kProgress) {
                    nearest = miss;
                    since = 0;
                } else {
                    since += kFrame;
                }
                // A point on the way that the part rests against something short of (a corner on
                // the floor below a low bay) is as near as it gets.
                if (miss < reach || (leg + 1 < points.size() && miss < kStallReach && since > kStallTime)) {
                    reached = true;
                    break;
                }
                const float along = last ? std::min(1.0f, static_cast<float>(t) * kLowering / stretch) : 1.0f;
                const Vector3 goal = from + (w - from) * along;
                // What the body's own drag and the room's pushes leave over is made up slowly
                // (once the aim stands still: the lag of a moving aim is no such thing).
                if (along >= 1 && miss < 0.1f) correction += error * 0.02f;
                if (glm::length(correction) > 0.3f) correction = glm::normalize(correction) * 0.3f;
                held += (grab() - carried->position() - held) * kFollow;
                const Vector3 aim = goal + held + sag + correction;
                const std::optional<Vector2> screen = OnScreen(*pointer->cam, aim);
                if (!screen) c.Fail(Point(w) + " is out of view");
                const Ray ray = pointer->cam->ScreenPointToRay(Vector3(screen->x, screen->y, 0));
                const float distance = glm::dot(aim - ray.origin, ray.direction);
                if (distance < world::Raycast::kNearDistance - 0.01f || distance > pointer->maxDistance + 0.01f) {
                    char buf[128];
                    std::snprintf(buf, sizeof buf, " is out of reach (%.1f m; the reach is %.0f to %.0f m)", static_cast<double>(distance),
                                  static_cast<double>(world::Raycast::kNearDistance), static_cast<double>(pointer->maxDistance));
                    c.Fail(Point(w) + buf);
                }
                pointer->ScrollDistanceTo(pointer->DistancePosition(distance));
                finger.Move(*screen);
            }
            if (!reached) {
                if (done && done()) {
                    finger.Up();
                    return true;
                }
                c.Fail(ref + " did not reach " + Point(w) + " (it is at " + Point(carried->position()) + ")");
            }
            // Before the last stretch, and before it is let go, the part hangs still (and has
            // turned, with automatic rotation).
            if (leg + 2 >= points.size()) {
                for (double t = 0; t < kSettleTime && carried && pointer && pointer->carrying(); t += kFrame) {
                    if (glm::length(carried->angularVelocity()) < 0.3f && Faces(*pointer, *carried)) break;
                    finger.Move(finger.at);
                }
            }
        }
        // At the end: held there for a moment, so a slot can take it.
        for (int i = 0; i < 30 && done && !done(); ++i) Advance(c);
        const bool ok = !done || done();
        finger.Up();
        return ok;
    } catch (...) {
        finger.Up();
        throw;
    }
}

// drag REF to X Y Z | drag REF into HOST GROUP [INDEX]
void DragItem(CommandContext& c) {
    const bool into = c.count() >= 4 && c.Arg(1) == "into" && c.count() <= 5;
    const bool to = c.count() == 5 && c.Arg(1) == "to";
    if (!into && !to) c.Fail("usage: drag REF to X Y Z | drag REF into HOST GROUP [INDEX]");
    world::Item& item = ResolveItem(c, c.Arg(0));
    if (to) {
        const Vector3 target(static_cast<float>(c.Number(2)), static_cast<float>(c.Number(3)), static_cast<float>(c.Number(4)));
        Carry(c, item, c.Arg(0), {target}, nullptr);
        return;
    }
    component::Slot& slot = SlotOf(c, c.Arg(2), c.Arg(3), c.count() == 5 ? c.Integer(4) : 0);
    Ref<component::Slot> held(&slot);
    Ref<world::Item> part(&item);
    // Where the slot would hold it, reached from outside along a free way.
    const Vector3 centre = slot.HeldPosition(item);
    const Vector3 way = ApproachOf(slot, item.gameObject());
    // Any slot taking the part ends the carry; only the one named is what was asked for.
    auto fitted = [part] { return part && part->GetComponent<component::Connector>() != nullptr; };
    const bool ended = Carry(c, item, c.Arg(0), {centre + way * kApproach, centre}, fitted);
    if (held && part && held->isUsing && held->attachedItem == part.get()) {
        c.Print("inserted");
        return;
    }
    const auto* connector = part ? part->GetComponent<component::Connector>() : nullptr;
    if (ended && connector && connector->slot) c.Fail("not taken: another slot took it (" + connector->slot->gameObject().name() + ")");
    c.Fail("not taken");
}

void Hold(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: hold NAME");
    InputManager::SetButtonDown(c.Arg(0));
}

void Release(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: release NAME");
    InputManager::SetButtonUp(c.Arg(0));
}

void Axis(CommandContext& c) {
    if (c.count() != 2 && c.count() != 3) c.Fail("usage: axis NAME VALUE [SECONDS]");
    const float value = static_cast<float>(c.Number(1));
    InputManager::UpdateAxis(c.Arg(0), value);
    if (c.count() == 2) return;
    const double seconds = c.Number(2);
    if (!(seconds >= 0)) c.Fail("the time must not be negative");
    Advance(c, seconds);
    InputManager::UpdateAxis(c.Arg(0), 0);
}

void Sit(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: sit REF");
    world::Player& player = RoomPlayer(c);
    world::Item& item = ResolveItem(c, c.Arg(0));
    auto* seat = item.GetComponent<world::Seat>();
    if (!seat) c.Fail(c.Arg(0) + " is not a seat");
    if (player.sit) c.Fail("the player sits already");
    seat->Sit();
    if (!seat->IsSitting()) c.Fail(c.Arg(0) + " is taken");
}

// Stands up as the player does: a push on the movement stick.
void Stand(CommandContext& c) {
    if (c.count() != 0) c.Fail("usage: stand");
    world::Player& player = RoomPlayer(c);
    if (!player.sit) c.Fail("the player is not sitting");
    Ref<world::Player> who(&player);
    InputManager::UpdateAxis("Vertical", 1);
    Advance(c);
    InputManager::UpdateAxis("Vertical", 0);
    for (int i = 0; i < 60 && who && who->sit; ++i) Advance(c);
    if (who && who->sit) c.Fail("the player did not stand up");
}

void Lift(CommandContext& c) {
    if (c.count() != 0) c.Fail("usage: lift");
    std::vector<world::LiftButton*> buttons = FindObjectsOfType<world::LiftButton>();
    if (buttons.empty()) c.Fail("the room has no lift");
    buttons.front()->Hit();
}

void Mode(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: mode carry|zoom|lock|remove|auto|configure|wiring");
    auto* functions = FindObjectOfType<world::Functions>();
    world::Raycast& raycast = RoomRaycast(c);
    const std::string& name = c.Arg(0);
    if (name == "carry") {
        // Every tool off: a touch only carries (and describes, and taps).
        if (raycast.RemoveMode) {
            if (functions) functions->RemoveMode();
            else raycast.RemoveMode = false;
        }
        if (raycast.Configuration()) {
            if (functions) functions->Configuration();
            else raycast.SetConfiguration(false);
        }
        c.Print("carry on");
        return;
    }
    if (!functions) c.Fail("the room has no toolbar");
    bool on = false;
    if (name == "zoom") {
        functions->Zoom();
        on = functions->isZoom;
    } else if (name == "lock") {
        functions->LockRotation();
        on = raycast.LockRotation;
    } else if (name == "remove") {
        functions->RemoveMode();
        on = raycast.RemoveMode;
    } else if (name == "auto") {
        functions->AutoRotation();
        on = raycast.AutoRotation;
    } else if (name == "configure") {
        functions->Configuration();
        on = raycast.Configuration();
    } else if (name == "wiring") {
        functions->VisualWiring();
        on = functions->showVisualWiring;
    } else {
        c.Fail("unknown mode " + name + " (carry, zoom, lock, remove, auto, configure, wiring)");
    }
    c.Print(name + (on ? " on" : " off"));
}

void Carrying(CommandContext& c) {
    if (c.count() != 0) c.Fail("usage: carrying");
    Rigidbody* body = RoomRaycast(c).carriedBody();
    const auto* item = body ? body->GetComponent<world::Item>() : nullptr;
    c.Print(item ? ItemIdText(item->Id()) : std::string("none"));
}

void Hints(CommandContext& c) {
    if (c.count() != 0) c.Fail("usage: hints");
    for (component::Slot* slot : FindObjectsOfType<component::Slot>()) {
        if (!slot->hintRenderer || !slot->hintRenderer->gameObject().activeInHierarchy()) continue;
        const auto* host = slot->gameObject().GetComponentInParent<world::Item>();
        c.Print((host ? ItemIdText(host->Id()) : std::string("none")) + " " + slot->gameObject().name());
    }
}

}  // namespace

void RegisterInteractionCommands(Console& console) {
    console.Register("tap-at", TapAt, "tap-at X Y");
    console.Register("tap-item", TapItem, "tap-item REF [PART]");
    console.Register("drag", DragItem, "drag REF to X Y Z | drag REF into HOST GROUP [INDEX]");
    console.Register("hold", Hold, "hold NAME");
    console.Register("release", Release, "release NAME");
    console.Register("axis", Axis, "axis NAME VALUE [SECONDS]");
    console.Register("sit", Sit, "sit REF");
    console.Register("stand", Stand, "stand");
    console.Register("lift", Lift, "lift");
    console.Register("mode", Mode, "mode carry|zoom|lock|remove|auto|configure|wiring");
    console.Register("carrying", Carrying, "carrying");
    console.Register("hints", Hints, "hints");
}

}  // namespace qx::app
