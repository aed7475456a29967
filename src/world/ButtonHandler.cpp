#include "world/ButtonHandler.h"

#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "world/InputManager.h"

namespace qx::world {

using namespace qx::platform;

namespace {
// A pointer counts as a finger on the button while it is pressed somewhere: a touch, the held
// mouse, or a scripted press. A hovering mouse does not.
bool Pressing(const PointerEventData& data) {
    return data.pointerPress || data.dragging || Input::current().FindTouch(data.pointerId) != nullptr;
}
}  // namespace

void ButtonHandler::OnPointerDown(PointerEventData& data) { Enter(data.pointerId); }

void ButtonHandler::OnPointerUp(PointerEventData& data) { Leave(data.pointerId); }

void ButtonHandler::OnPointerEnter(PointerEventData& data) {
    if (Pressing(data)) Enter(data.pointerId);
}

void ButtonHandler::OnPointerExit(PointerEventData& data) { Leave(data.pointerId); }

void ButtonHandler::Enter(int pointerId) {
    const bool was = pressed();
    fingers_.insert(pointerId);
    if (was) return;
    if (graphic) graphic->CrossFadeColor(pressedColor, 0, true, true);
    InputManager::SetButtonDown(Name);
}

void ButtonHandler::Leave(int pointerId) {
    if (!fingers_.erase(pointerId) || pressed()) return;
    if (graphic) graphic->CrossFadeColor(normalColor, 0, true, true);
    InputManager::SetButtonUp(Name);
}

void ButtonHandler::OnDisable() {
    fingers_.clear();
    if (graphic) graphic->CrossFadeColor(normalColor, 0, true, true);
    InputManager::SetButtonUp(Name);
}

}  // namespace qx::world
