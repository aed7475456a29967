#pragma once

#include <string>

namespace qx::world {

// The virtual input table the on-screen and desktop controls write and the player reads:
// named axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y") and buttons ("Run").
class InputManager {
public:
    static float GetAxis(const std::string& axisName);
    static void UpdateAxis(const std::string& axisName, float value);
    static void UnregisterAxis(const std::string& axisName);
    static bool GetButton(const std::string& name);
    static void SetButtonDown(const std::string& name);
    static void SetButtonUp(const std::string& name);
    // Shows and frees the pointer, or hides it and locks it to the screen centre.
    static void ShowCursor(bool show);
    static bool cursorShown();
    static void Clear();
};

}  // namespace qx::world
