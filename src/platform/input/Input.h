#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputState.h"

namespace qx::platform {

// The current engine's input, for game code: what the player does in this frame.
class Input {
public:
    // For pushing input (back ends, scripts): adds the engine's input module when it is missing.
    static InputState& state();
    // For reading: an engine without an input module reads as a player who does nothing. Never
    // adds a module, so it is safe inside any phase of the frame.
    static const InputState& current();

    static int touchCount() { return current().touchCount(); }
    static const Touch& GetTouch(int index) { return current().GetTouch(index); }
    static const std::vector<Touch>& touches() { return current().touches(); }
    static bool GetKey(KeyCode key) { return current().GetKey(key); }
    static bool GetKeyDown(KeyCode key) { return current().GetKeyDown(key); }
    static bool GetKeyUp(KeyCode key) { return current().GetKeyUp(key); }
    static bool anyKey() { return current().anyKey(); }
    static bool anyKeyDown() { return current().anyKeyDown(); }
    static bool GetButton(std::string_view name) { return current().GetButton(name); }
    static bool GetButtonDown(std::string_view name) { return current().GetButtonDown(name); }
    static bool GetButtonUp(std::string_view name) { return current().GetButtonUp(name); }
    static float GetAxis(std::string_view name) { return current().GetAxis(name); }
    static const std::string& inputString() { return current().inputString(); }
    static Vector2 mousePosition() { return current().mousePosition(); }
    static Vector2 mouseScrollDelta() { return current().mouseScrollDelta(); }
    static bool mousePresent() { return current().mousePresent(); }
    static bool GetMouseButton(int button) { return current().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return current().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return current().GetMouseButtonUp(button); }
};

}  // namespace qx::platform
