#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/scene/Engine.h"
#include "platform/ui/PointerEvents.h"

namespace qx::platform {

class Canvas;
class Selectable;

// Sends the frame's touches, the mouse and the keyboard to the interface (phase 4 of the frame):
// each pointer goes to the topmost graphic under it on the topmost canvas, and from there to the
// nearest handlers above it. A press and release on the same handler is a click unless the
// pointer moved further than dragThreshold in between and something took the drag.
//
// The selected object has the keyboard: input fields take typed text and editing keys; Enter
// submits, Escape cancels, arrows and Tab move the selection between selectables.
class EventSystem final : public EngineModule {
public:
    // Adds the input module and the event system to an engine (the application does it at start;
    // tests do it in their fixtures).
    static EventSystem& Install(Engine& engine);
    // The current engine's event system, or null.
    static EventSystem* Current();

    // Pixels a pointer must move before it drags.
    float dragThreshold = 10.0f;
    // Seconds between presses that count as a double click.
    float doubleClickTime = 0.3f;

    void OnPointerEvents() override;

    // Every graphic under the pointer on every canvas of this engine, topmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);
    bool IsPointerOverGameObject(int pointerId = kMouseFingerId) const;
    const PointerEventData* pointer(int pointerId) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    // Keyboard input straight to the selected object, outside the frame (the console); returns
    // whether the interface used it. Key presses that it does not use move the selection.
    bool SendKey(KeyCode key, bool shift = false, bool control = false);
    bool SendText(std::string_view text);

    // Scripted pointers (tests and the console), handled at once and exactly like touches: a
    // press, moves and a release at points given in world space on a canvas's plane. Covered
    // elements stay covered: what is hit is what is topmost at the point. Returns what the press
    // went to (the object with the down or click handler), or null.
    GameObject* SimulatePress(Canvas& canvas, Vector3 world, int pointerId = kScriptPointerId);
    void SimulateMove(Canvas& canvas, Vector3 world, int pointerId = kScriptPointerId);
    void SimulateRelease(Canvas& canvas, Vector3 world, int pointerId = kScriptPointerId);

    static constexpr int kScriptPointerId = 1000;

private:
    enum class Phase { Press, Move, Release, Cancel };

    PointerEventData& Pointer(int id);
    void ProcessTouch(const Touch& touch);
    void ProcessMouseHover();
    void ProcessKeyboard();
    bool DeliverKeyboard(const KeyboardEvent& event);
    bool Navigate(KeyCode key);

    // The heart of pointer handling, shared by real and scripted pointers: `hit` is what lies
    // under the pointer now.
    void Process(PointerEventData& data, Phase phase, const RaycastResult& hit);
    void Press(PointerEventData& data, GameObject* current);
    void Release(PointerEventData& data, GameObject* current, bool cancelled);
    void Drag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void UpdateWorldPosition(PointerEventData& data, const RaycastResult& hit);

    RaycastResult SimulatedHit(Canvas& canvas, Vector3 world, PointerEventData& data);

    std::vector<std::unique_ptr<PointerEventData>> pointers_;
    Ref<GameObject> selected_;
    std::vector<Canvas*> canvases_;         // scratch of RaycastAll
    std::vector<RaycastResult> results_;    // scratch
    bool selecting_ = false;
};

}  // namespace qx::platform
