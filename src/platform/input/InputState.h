#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace qx::platform {

// One key press or piece of typed text of a frame, in the order they happened (input fields need
// the order: "ab", Backspace, "c" leaves "ac").
struct KeyboardEvent {
    enum class Kind : std::uint8_t { KeyDown, Text };
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    bool repeat = false;  // a held key repeating
    // Held as the key went down (KeyDown only): text editing selects with Shift, and Ctrl+A.
    bool shift = false, control = false;
    std::string text;  // UTF-8, for Text
};

// What the player does, frame by frame. A back end (the window, a script, a test) only pushes
// events; they wait in a queue until the next frame begins, when BeginFrame turns them into the
// frame's state. Each finger, key and mouse button changes at most once per frame, so a tap
// pushed in one go is down in one frame and up in the next, exactly as a real one would be.
class InputState {
public:
    // --- Back end side -------------------------------------------------------------------------
    // Began, Moved, Ended or Canceled. Moves pushed between two frames merge into one unless
    // `coalesce` is false (scripts that want every step of a drag seen in its own frame).
    void PushTouch(int fingerId, TouchPhase phase, Vector2 position, bool coalesce = true);
    void PushMousePosition(Vector2 position);
    void PushMouseButton(int button, bool down);
    void PushMouseScroll(Vector2 delta);
    // interfaceHandled: the interface has already taken this key (the console delivers keys to
    // it at once); the key still shows in GetKey* but not in keyboardEvents().
    void PushKey(KeyCode key, bool down, bool interfaceHandled = false);
    void PushText(std::string_view utf8);
    void SetMousePresent(bool present) { mousePresent_ = present; }

    // Named axes and buttons set by code (the on-screen joystick, tests). A set axis overrides
    // what the keys or the mouse would give it until ClearAxis.
    void SetAxis(std::string_view name, float value);
    void ClearAxis(std::string_view name);
    void SetButton(std::string_view name, bool down);

    // --- Scripting (tests, console) ------------------------------------------------------------
    void Tap(Vector2 position, int fingerId = 0);
    // Down at `from`, `steps` moves in equal parts (one per frame), up at `to`.
    void Drag(Vector2 from, Vector2 to, int steps = 5, int fingerId = 0);
    void PressKey(KeyCode key, bool interfaceHandled = false);
    void Type(std::string_view utf8) { PushText(utf8); }
    bool pending() const { return !keyboardQueue_.empty() || !pointerQueue_.empty(); }

    // --- Frame side ----------------------------------------------------------------------------
    // realtime: seconds since start, for tap counts and touch delta times.
    void BeginFrame(double realtime);

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;

    bool GetKey(KeyCode key) const { return held_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return down_[Index(key)] && !consumed_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }
    // The interface used this key press: later readers in this frame no longer see it go down.
    void ConsumeKeyDown(KeyCode key) { consumed_[Index(key)] = true; }

    // "Cancel" (Escape or the device's back button), "Submit" (Enter), then the named buttons.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    // "Horizontal" and "Vertical" (arrow keys or WASD), "Mouse X", "Mouse Y" (pixels moved this
    // frame), "Mouse ScrollWheel" (wheel steps this frame), or a value set with SetAxis; 0 otherwise.
    float GetAxis(std::string_view name) const;

    const std::string& inputString() const { return inputString_; }
    const std::vector<KeyboardEvent>& keyboardEvents() const { return keyboardEvents_; }

    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScrollDelta() const { return scrollDelta_; }
    bool mousePresent() const { return mousePresent_; }
    bool GetMouseButton(int button) const { return InRange(button) && mouseHeld_[button]; }
    bool GetMouseButtonDown(int button) const { return InRange(button) && mouseDown_[button]; }
    bool GetMouseButtonUp(int button) const { return InRange(button) && mouseUp_[button]; }

    // The mouse's left button shows in touches() as finger kMouseFingerId.
    bool simulateTouchWithMouse = true;
    // A locked pointer sits at the screen's centre and does not move (first-person looking).
    bool cursorLocked = false;
    bool cursorVisible = true;
    // The device has a touch screen (the window's back end says so): on-screen controls are wanted.
    bool touchScreen = false;

private:
    static constexpr int kMouseButtons = 3;
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    static bool InRange(int button) { return button >= 0 && button < kMouseButtons; }

    struct QueuedKey {
        KeyboardEvent event;
        bool down = false;
        bool interfaceHandled = false;
    };
    struct QueuedPointer {
        enum class Kind : std::uint8_t { Touch, MouseButton } kind = Kind::Touch;
        int id = 0;  // finger or mouse button
        TouchPhase phase = TouchPhase::Began;
        bool down = false;
        Vector2 position{0, 0};
    };
    struct NamedValue {
        std::string name;
        float value = 0;
        bool previous = false;  // a button's state at the previous frame's start
        bool current = false;   // and at this one's
    };

    void ApplyKeyboard();
    void ApplyPointers(double realtime);
    void ApplyTouch(const QueuedPointer& e, double realtime);
    void UpdateMouseTouch(double realtime);
    const NamedValue* FindNamed(const std::vector<NamedValue>& list, std::string_view name) const;
    NamedValue& Named(std::vector<NamedValue>& list, std::string_view name);
    void TakeModifiers(KeyboardEvent& event) const;

    std::vector<QueuedKey> keyboardQueue_;
    std::vector<QueuedPointer> pointerQueue_;
    std::vector<std::pair<QueuedPointer::Kind, int>> changedPointers_;  // scratch of ApplyPointers
    std::vector<Touch> touches_;
    std::vector<double> touchChanged_;  // realtime of each touch's last change, parallel to touches_
    std::vector<KeyboardEvent> keyboardEvents_;
    std::string inputString_;
    std::bitset<kKeyCount> held_, down_, up_, consumed_;
    std::vector<NamedValue> axes_;
    std::vector<NamedValue> buttons_;

    Vector2 pendingMousePosition_{0, 0};
    Vector2 pendingScroll_{0, 0};
    Vector2 mousePosition_{0, 0};
    Vector2 mouseDelta_{0, 0};
    Vector2 scrollDelta_{0, 0};
    bool mousePresent_ = false;
    bool mouseHeld_[kMouseButtons] = {};
    bool mouseDown_[kMouseButtons] = {};
    bool mouseUp_[kMouseButtons] = {};

    // Tap counting: where and when the last touch ended.
    Vector2 lastTapPosition_{0, 0};
    double lastTapTime_ = -1e9;
    int lastTapCount_ = 0;
};

}  // namespace qx::platform
