#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Rect.h"

namespace qx::platform {

class Canvas;
class GameObject;
class InputField;
class Text;

// Drives the interface the way a player would, for tests and the console: finds elements by
// path or by what they show, and taps, drags and types into them through the event system (so
// a covered or disabled control behaves as it would under a finger). Nothing here advances the
// clock: handlers run at once.
class UiDriver {
public:
    struct VisibleText {
        Text* text = nullptr;
        Canvas* canvas = nullptr;
        Rect bounds;  // in reading space: screen pixels for screen canvases, canvas space otherwise
    };

    // The current engine's screen-overlay canvases that sort on their own.
    static std::vector<Canvas*> OverlayCanvases();

    // Every text that shows on these canvases, in reading order (top to bottom, then left to right).
    static std::vector<VisibleText> VisibleTexts(const std::vector<Canvas*>& canvases);
    // The same as lines: markup removed, one per line of each text, empty lines left out.
    static std::vector<std::string> ScreenLines(const std::vector<Canvas*>& canvases);

    // "Canvas/Panel/OK": a root object of a loaded scene and the path below it.
    static GameObject* FindByPath(std::string_view path);
    // The n-th (from 1, in reading order) visible text whose text, markup removed, equals `text`.
    static Text* FindText(const std::vector<Canvas*>& canvases, std::string_view text, int n = 1);
    // The n-th visible element that takes clicks and shows `text` itself or in one of its children.
    static GameObject* FindClickable(const std::vector<Canvas*>& canvases, std::string_view text, int n = 1);
    // The n-th visible input field whose text or placeholder equals `text`.
    static InputField* FindInputField(const std::vector<Canvas*>& canvases, std::string_view text, int n = 1);
    // The focused input field on these canvases, else the first visible one.
    static InputField* FocusedOrFirstField(const std::vector<Canvas*>& canvases);

    // A press and release without movement at the middle of the element's visible part. Fails
    // (with the reason in `error`) when the element does not show or something else is on top.
    static bool Tap(GameObject& element, std::string* error = nullptr);
    // Press at the element's middle, `steps` moves adding up to `delta` (canvas units), release.
    static bool Drag(GameObject& element, Vector2 delta, int steps = 5, std::string* error = nullptr);
    // Focuses the field and types the text one character at a time.
    static void Type(InputField& field, std::string_view text);
    static void Focus(InputField& field);
    // A key press and release: to the interface at once, then (when the interface did not use
    // it) to the game in the next frame. The modifiers count for the interface only.
    static bool PressKey(KeyCode key, bool shift = false, bool control = false);

    // The visible middle of an element in world space on its canvas's plane; false when none shows.
    static bool VisibleCenter(GameObject& element, Canvas*& canvas, Vector3& world);
};

}  // namespace qx::platform
