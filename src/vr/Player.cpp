/*
 * Turns the virtual input axes into looking and walking, plays footsteps and lets a tap hit what
 * it lands on. Each Update looks first, then moves, then settles footsteps and vertical speed, and
 * handles touches last, so a shot is cast from this frame's view. The y of playerDirection carries
 * the vertical speed from frame to frame, while move_ keeps the horizontal velocity for the
 * collision callback, which pushes bodies with it.
 */
#include "vr/Player.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/EventSystem.h"
#include "vr/Receiver.h"
#include "world/InputManager.h"

namespace qx::vr {

using namespace qx::platform;
using world::InputManager;

void Player::Awake() {
    if (!controller) controller = GetComponent<CharacterController>();
    if (!mainCamera && cam) mainCamera = cam->gameObject().GetComponent<Camera>();
}

void Player::Start() { sensitivity = SettingsStore::GetFloat("Sensitivity", sensitivity); }

void Player::Update() {
    const float dt = Time::deltaTime();
    float x = 0, z = 0;
    // While paused, x and z stay 0 and the view holds still, but the body is still moved, so
    // gravity goes on acting.
    if (!pauseControls) {
        transform().Rotate(Vector3(0, InputManager::GetAxis("Mouse X") * sensitivity, 0), Space::World);
        // The pitch is kept in clampY and not read back from the camera. At 79 degrees, a further
        // 3 gives 82, which is held at a viewAngle of 80.
        clampY = Mathf::Clamp(clampY - InputManager::GetAxis("Mouse Y") * sensitivity, -viewAngle, viewAngle);
        if (cam) cam->SetLocalRotation(Euler(clampY, 0, 0));
        x = InputManager::GetAxis("Horizontal") * speed;
        z = InputManager::GetAxis("Vertical") * speed;
    }
    Vector3 world = transform().TransformDirection(Vector3(x, 0, z));
    world.y = playerDirection.y;
    move_ = Vector3(world.x, 0, world.z);
    playerDirection = world;
    if (controller && controller->enabled()) controller->Move(world * dt);
    if (controller && controller->isGrounded()) {
        const Vector3 v = controller->velocity();
        if (glm::length(v) > 1) {
            footstepTime += dt;
            if (footstepTime >= footstepInterval) {
                footstepTime = 0;
                Footstep();
            }
        }
        // On the ground the vertical speed restarts at gravity, not 0, so the next Move still
        // presses the body down. Half a second after leaving a ledge it is about -9.8 - 4.9 =
        // -14.7.
        playerDirection.y = gravity;
    } else {
        playerDirection.y += gravity * dt;
    }
    Touch();
}

void Player::Footstep() {
    // The pick starts at index 1, so a single clip would leave nothing to choose from.
    if (footsteps.size() < 2 || !source) return;
    // Never the same clip twice running: the one just played waits in front.
    const auto n = static_cast<std::size_t>(Random::Range(1, static_cast<int>(footsteps.size())));
    source->PlayOneShot(footsteps[n]);
    std::swap(footsteps[n], footsteps[0]);
}

void Player::Touch() {
    const EventSystem* events = EventSystem::Current();
    for (const platform::Touch& touch : Input::touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        // A finger on the joystick or a button is not a shot.
        if (events && events->IsPointerOverGameObject(touch.fingerId)) continue;
        ShootRaycast(touch.position);
    }
}

bool Player::ShootRaycast(Vector2 screenPosition) {
    if (!mainCamera) return false;
    RaycastHit hit;
    const Ray ray = mainCamera->ScreenPointToRay(Vector3(screenPosition, 0));
    if (!Physics::Raycast(ray, hit, maxDistance, raycastLayer) || !hit.collider) return false;
    // The first receiver among the object's components takes the hit, and later ones are not
    // called.
    for (const auto& c : hit.collider->gameObject().components()) {
        if (auto* receiver = dynamic_cast<IReceiverDown*>(c.get())) {
            receiver->Hit();
            return true;
        }
    }
    return false;
}

void Player::OnControllerColliderHit(const ControllerColliderHit& hit) {
    Rigidbody* body = hit.rigidbody();
    // A hit while moving mostly downwards is the floor underfoot, so a body being stood on is not
    // pushed.
    if (!body || body->isKinematic() || hit.moveDirection.y < -0.3f) return;
    body->AddForce(Vector3(move_.x * pushForce, 0, move_.z * pushForce));
}

}  // namespace qx::vr
