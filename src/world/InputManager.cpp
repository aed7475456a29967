#include "world/InputManager.h"

#include <map>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace qx::world {
namespace {
struct Table {
    std::map<std::string, float, std::less<>> axis;
    std::map<std::string, bool, std::less<>> virtualButtons;
    bool cursorShown = true;
};
Table& T() {
    static Table table;
    return table;
}
}  // namespace

float InputManager::GetAxis(const std::string& axisName) {
    auto it = T().axis.find(axisName);
    return it == T().axis.end() ? 0.0f : it->second;
}
void InputManager::UpdateAxis(const std::string& axisName, float value) { T().axis[axisName] = value; }
void InputManager::UnregisterAxis(const std::string& axisName) { T().axis.erase(axisName); }
bool InputManager::GetButton(const std::string& name) {
    auto it = T().virtualButtons.find(name);
    return it != T().virtualButtons.end() && it->second;
}
void InputManager::SetButtonDown(const std::string& name) { T().virtualButtons[name] = true; }
void InputManager::SetButtonUp(const std::string& name) { T().virtualButtons[name] = false; }
void InputManager::ShowCursor(bool show) {
    T().cursorShown = show;
    // The window's back end follows the input state: a locked pointer is hidden and stays at the
    // screen's centre while its movement still arrives (looking around with the mouse).
    if (!platform::Engine::CurrentOrNull()) return;
    platform::InputState& input = platform::Input::state();
    input.cursorLocked = !show;
    input.cursorVisible = show;
}
bool InputManager::cursorShown() { return T().cursorShown; }
void InputManager::Clear() {
    const bool locked = !T().cursorShown;
    T() = Table{};
    if (locked) ShowCursor(true);
}

}  // namespace qx::world
