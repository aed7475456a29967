/*
 * Turns the mouse and keyboard into actions once per frame: Update settles the pointer lock and
 * look axes, then reads the one-key tools unless a text field has focus, then the wheel. Mouse
 * movement goes into InputManager's named axes, while keys and wheel call InteractManager,
 * Functions and Raycast directly. Two flags carry over between frames: locked_ holds the last
 * cursor request made here, and looking_ tells that the axes still hold a mouse value to be
 * zeroed.
 */
#include "world/DesktopShortcuts.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "world/Functions.h"
#include "world/InputManager.h"
#include "world/InteractManager.h"
#include "world/Player.h"
#include "world/Raycast.h"

namespace qx::world {

using namespace qx::platform;

namespace {

// Climbs from go through its parents, so root counts as being within itself; a null on either side
// gives false.
bool Within(const GameObject* go, const GameObject* root) {
    for (; go && root; go = go->parent()) {
        if (go == root) return true;
    }
    return false;
}

}  // namespace

void DesktopShortcuts::Start() { mouseLook = SettingsStore::GetInt(kMouseLookKey, 0) != 0; }

void DesktopShortcuts::SetMouseLook(bool on) {
    mouseLook = on;
    SettingsStore::SetInt(kMouseLookKey, on ? 1 : 0);
}

void DesktopShortcuts::OnDisable() {
    Lock(false);
    // The axis table keeps a value until it is overwritten, so without these zeros the last mouse
    // movement would stay in force after Update stops running.
    if (looking_) {
        InputManager::UpdateAxis("Mouse X", 0);
        InputManager::UpdateAxis("Mouse Y", 0);
        looking_ = false;
    }
}

bool DesktopShortcuts::Typing() const {
    EventSystem* events = EventSystem::Current();
    GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    const InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    // Being selected is not enough: the field must also have focus, otherwise the shortcut keys
    // keep working.
    return field && field->isFocused();
}

void DesktopShortcuts::Update() {
    Look();
    if (!Typing()) ToolKeys();
    Wheel();
}

void DesktopShortcuts::Look() {
    const Player* player = Player::Instance();
    // Menus, a screen in focus and the shooting level need the pointer free.
    const bool inControl = player && !player->pauseControls && player->gameObject().activeInHierarchy();
    // mouseLook is left alone when control is lost, so the lock returns by itself once the player
    // is in control again.
    Lock(mouseLook && inControl);
    // Without the lock, looking is the right button's (DesktopControls).
    const bool look = locked_;
    if (look) {
        const Vector2 delta = Input::current().mouseDelta();
        // With lookSpeed at 0.15, a movement of 20 pixels writes 3 to the axis.
        InputManager::UpdateAxis("Mouse X", delta.x * lookSpeed);
        InputManager::UpdateAxis("Mouse Y", delta.y * lookSpeed);
    } else if (looking_) {
        // Written once, on the frame the lock ends; zeroing on each unlocked frame would overwrite
        // what other controls put into these axes.
        InputManager::UpdateAxis("Mouse X", 0);
        InputManager::UpdateAxis("Mouse Y", 0);
    }
    looking_ = look;
}

void DesktopShortcuts::Lock(bool lock) {
    // Just changes reach ShowCursor, so calling this every frame does not keep overwriting the
    // cursor state.
    if (lock == locked_) return;
    locked_ = lock;
    InputManager::ShowCursor(!lock);
}

void DesktopShortcuts::ToolKeys() {
    if (Input::GetKeyDown(KeyCode::M)) SetMouseLook(!mouseLook);
    if (Input::GetKeyDown(KeyCode::E)) {
        if (InteractManager* manager = InteractManager::Instance()) {
            const std::vector<std::string> ids = manager->VisibleIds();
            if (!ids.empty()) manager->Interact(ids.front());
        }
    }
    // M and E are handled above this test because they work without the toolbar.
    if (!functions) return;
    if (Input::GetKeyDown(KeyCode::Z)) functions->Zoom();
    if (Input::GetKeyDown(KeyCode::L)) functions->LockRotation();
    if (Input::GetKeyDown(KeyCode::X)) functions->RemoveMode();
    if (Input::GetKeyDown(KeyCode::T)) functions->AutoRotation();
    if (Input::GetKeyDown(KeyCode::C)) functions->Configuration();
    if (Input::GetKeyDown(KeyCode::V)) functions->VisualWiring();
}

void DesktopShortcuts::Wheel() {
    const float steps = Input::mouseScrollDelta().y;
    if (steps == 0 || !raycast || !raycast->carrying()) return;
    // Over the distance control itself the wheel already scrolls it.
    if (EventSystem* events = EventSystem::Current()) {
        if (const PointerEventData* mouse = events->pointer(kMouseFingerId)) {
            if (Within(mouse->pointerCurrentRaycast.gameObject.get(), raycast->distanceObj.get())) return;
        }
    }
    raycast->ScrollDistance(steps);
}

}  // namespace qx::world
