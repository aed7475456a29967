/*
 * Turns touches, mouse movement and key events into handler calls on scene objects. Each pointer
 * has a lasting PointerEventData; a touch is raycast against the canvases, the front hit is given
 * a world position, and Process then routes it to press, move or release. A mouse that is not in
 * the touch list takes a shorter path with hover and scroll alone. Keys go to the selected object
 * first and then to submit, cancel or navigation. The Simulate methods feed the same Process step
 * with a hit found from a given point.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace qx::platform {
namespace {

// Orders hits front to back: higher mode rank, then higher sorting order, then the nearer one if
// both have rank 0, then the canvas gathered later, then the greater depth. So a hit of depth 2 on
// a canvas of order 5 beats one of depth 90 on a canvas of order 0.
bool Topmost(const RaycastResult& a, const RaycastResult& b) {
    if (a.modeRank != b.modeRank) return a.modeRank > b.modeRank;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.modeRank == 0 && a.distance != b.distance) return a.distance < b.distance;
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    return a.depth > b.depth;
}

// Finds the nearest object that is at or above both, or null if there is none or either is null.
// When one contains the other, the result is the outer one itself.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->parent()) {
        for (GameObject* y = b; y; y = y->parent()) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

}  // namespace

bool PointerEventData::LocalPoint(const RectTransform& rt, Vector2& local) const {
    // On false the caller's point is left untouched.
    if (!hasWorldPosition) return false;
    local = Vector2(glm::inverse(rt.localToWorldMatrix()) * Vector4(worldPosition, 1.0f));
    return true;
}

EventSystem& EventSystem::Install(Engine& engine) {
    InputModule::Of(engine);
    return engine.GetOrAddModule<EventSystem>();
}

EventSystem* EventSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetModule<EventSystem>() : nullptr;
}

PointerEventData& EventSystem::Pointer(int id) {
    for (auto& p : pointers_) {
        if (p->pointerId == id) return *p;
    }
    // Each entry is allocated on its own, so references handed out earlier stay valid when the
    // vector grows. Entries outlive the release, which lets the next press compare itself with the
    // last one.
    pointers_.push_back(std::make_unique<PointerEventData>());
    pointers_.back()->pointerId = id;
    return *pointers_.back();
}

// Unlike Pointer, this creates no entry for an unknown id.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    for (const auto& p : pointers_) {
        if (p->pointerId == pointerId) return p.get();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = pointer(pointerId);
    return p && p->pointerCurrentRaycast.valid();
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
    results.clear();
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    Canvas::Gather(*engine, canvases_);
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        Canvas& canvas = *canvases_[i];
        if (!canvas.isActiveAndEnabled()) continue;
        const std::size_t before = results.size();
        // A canvas without a raycaster component still takes part, through the default raycast.
        if (BaseRaycaster* raycaster = GraphicRaycaster::Of(canvas)) raycaster->Raycast(data, results);
        else GraphicRaycaster::RaycastCanvas(canvas, data, results);
        // The raycasters append to one list, so the hits added since before belong to this canvas
        // and get its place in the gathered order for Topmost.
        for (std::size_t k = before; k < results.size(); ++k) results[k].canvasIndex = static_cast<int>(i);
    }
    // Stable, so hits that tie on every key stay in the order their raycaster reported them.
    std::stable_sort(results.begin(), results.end(), Topmost);
}

void EventSystem::OnPointerEvents() {
    const InputState& input = Input::current();
    for (std::size_t i = 0; i < input.touches().size(); ++i) ProcessTouch(input.touches()[i]);
    ProcessMouseHover();
    ProcessKeyboard();
}

void EventSystem::ProcessTouch(const Touch& touch) {
    const InputState& input = Input::current();
    PointerEventData& data = Pointer(touch.fingerId);
    data.position = touch.position;
    data.delta = touch.deltaPosition;
    if (touch.fingerId == kMouseFingerId && input.cursorLocked) {
        // A locked cursor points at the middle of the screen, (960, 540) on 1920 by 1080. Its zero
        // delta means Drag does nothing while the lock lasts.
        data.position = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) * 0.5f;
        data.delta = Vector2(0, 0);
    }
    data.scrollDelta = touch.fingerId == kMouseFingerId ? input.mouseScrollDelta() : Vector2(0, 0);
    RaycastAll(data, results_);
    // Copied, because results_ is shared and a handler that simulates input would refill it.
    RaycastResult hit = results_.empty() ? RaycastResult{} : results_.front();
    // Touches that neither begin nor end, including resting ones, are handled as moves.
    Phase phase = Phase::Move;
    if (touch.phase == TouchPhase::Began) phase = Phase::Press;
    else if (touch.phase == TouchPhase::Ended) phase = Phase::Release;
    else if (touch.phase == TouchPhase::Canceled) phase = Phase::Cancel;
    // Done before Process so that handlers can already use LocalPoint.
    UpdateWorldPosition(data, hit);
    Process(data, phase, hit);
    if (data.scrollDelta != Vector2(0, 0)) {
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit.gameObject.get(), [&](IScrollHandler& h) { h.OnScroll(data); });
    }
}

void EventSystem::ProcessMouseHover() {
    const InputState& input = Input::current();
    // A mouse listed as a touch has already been handled by ProcessTouch; going on would process
    // its movement and scroll twice.
    if (!input.mousePresent() || input.FindTouch(kMouseFingerId)) return;
    PointerEventData& data = Pointer(kMouseFingerId);
    data.position = input.mousePosition();
    data.delta = input.mouseDelta();
    if (input.cursorLocked) {
        data.position = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) * 0.5f;
        data.delta = Vector2(0, 0);
    }
    data.scrollDelta = input.mouseScrollDelta();
    RaycastAll(data, results_);
    RaycastResult hit = results_.empty() ? RaycastResult{} : results_.front();
    // Process is not called here, so the current hit must be stored by hand for
    // IsPointerOverGameObject to see it.
    data.pointerCurrentRaycast = hit;
    UpdateWorldPosition(data, hit);
    HandleEnterExit(data, hit.gameObject.get());
    if (data.scrollDelta != Vector2(0, 0)) {
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit.gameObject.get(), [&](IScrollHandler& h) { h.OnScroll(data); });
    }
}

void EventSystem::UpdateWorldPosition(PointerEventData& data, const RaycastResult& hit) {
    // A press keeps to its canvas (a slider dragged off its edge still follows the finger).
    Canvas* canvas = data.pointerPress || data.pointerDrag ? data.canvas.get() : hit.canvas.get();
    // Cleared first, so each early return below leaves the position marked as missing instead of
    // stale.
    data.hasWorldPosition = false;
    if (!canvas) return;
    Vector3 world;
    BaseRaycaster* raycaster = GraphicRaycaster::Of(*canvas);
    bool ok = raycaster ? raycaster->PointerToWorld(data, world) : GraphicRaycaster::CanvasPointToWorld(*canvas, data, world);
    if (!ok) return;
    data.worldPosition = world;
    data.hasWorldPosition = true;
    // During a press or drag the canvas stays fixed, whatever the pointer passes over.
    if (!data.pointerPress && !data.pointerDrag) data.canvas = canvas;
}

void EventSystem::Process(PointerEventData& data, Phase phase, const RaycastResult& hit) {
    data.pointerCurrentRaycast = hit;
    GameObject* current = hit.gameObject.get();
    switch (phase) {
        case Phase::Press:
            // Replaces the canvas left from an earlier hover or press before any press handler
            // runs.
            data.canvas = hit.canvas;
            Press(data, current);
            break;
        case Phase::Move:
            // Enter and exit come first, so a drag handler sees the hover state for the new
            // position.
            HandleEnterExit(data, current);
            Drag(data);
            break;
        case Phase::Release:
        case Phase::Cancel:
            Release(data, current, phase == Phase::Cancel);
            break;
    }
}

void EventSystem::Press(PointerEventData& data, GameObject* current) {
    data.eligibleForClick = true;
    data.delta = Vector2(0, 0);
    data.dragging = false;
    // Reset for each press, since the potential-drag handler called at the end of Press may switch
    // it off for this one.
    data.useDragThreshold = true;
    data.used = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Pressing somewhere else takes the keyboard from the selected object.
    if (selected_ && ExecuteEvents::GetEventHandler<ISelectHandler>(current) != selected_.get()) SetSelectedGameObject(nullptr);
    HandleEnterExit(data, current);
    // The press belongs to the object that handled the event, which may be an ancestor of the one
    // hit.
    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that handles clicks but not presses is still remembered, or Release would have
    // nothing to match the click against.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    const float now = Time::unscaledTime();
    // Counts presses on the same object, timed from press to press. With a limit of 0.3, presses
    // at 1.0 and 1.2 count 2, and one at 1.6 starts again at 1. A press on nothing gives 1.
    if (pressed && pressed == data.lastPress.get() && now - data.clickTime < doubleClickTime) ++data.clickCount;
    else data.clickCount = 1;
    data.clickTime = now;
    data.SetPointerPress(pressed);
    data.rawPointerPress = current;
    // Looked up separately from the press, so a button can take the press while a scroll area
    // around it takes the drag.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    if (GameObject* drag = data.pointerDrag.get()) {
        // Sent before any movement, so the handler can prepare even if no drag follows.
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void EventSystem::Release(PointerEventData& data, GameObject* current, bool cancelled) {
    GameObject* pressed = data.pointerPress.get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Compares handlers, not the objects hit: pressing a button's label and releasing on its
    // background is still a click.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    if (pressed && pressed == clickHandler && data.eligibleForClick && !cancelled) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (data.pointerDrag && data.dragging && !cancelled) {
        // The drop goes to whatever is under the pointer and comes before pointerDrag is cleared,
        // so the target can read what was dragged. A release that counts as a click gives no drop.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.eligibleForClick = false;
    data.SetPointerPress(nullptr);
    data.rawPointerPress = nullptr;
    // A cancelled drag is ended too, so a handler that got OnBeginDrag is not left waiting. The
    // ref is read afresh because the handlers above may have changed it.
    if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
    data.pointerDrag = nullptr;
    // A finger that lifts leaves whatever it was over.
    HandleEnterExit(data, nullptr);
}

void EventSystem::Drag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    if (!drag) return;
    // A resting finger sends no drag events, even in the middle of a drag.
    const bool moving = data.delta != Vector2(0, 0);
    if (!data.dragging && moving &&
        (!data.useDragThreshold || glm::length(data.position - data.pressPosition) >= dragThreshold)) {
        // With a threshold of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10
        // away. The flag is set after this call, so OnBeginDrag still sees dragging as false, and
        // the first OnDrag follows in the same pass.
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    if (!data.dragging || !moving) return;
    // Dragging something else than what was pressed is not a click on the pressed thing.
    if (GameObject* pressed = data.pointerPress.get(); pressed && pressed != drag) {
        // The pressed object gets its pointer-up now and is then forgotten, so Release does not
        // send a second one. If the same object is both pressed and dragged, this is skipped and
        // it can still be clicked.
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    GameObject* oldEnter = data.pointerEnter.get();
    // With nothing on one side there is no shared ancestor to spare, so each object in the hovered
    // list is told to exit. An old object that no longer exists also ends up here.
    if (!newEnter || !oldEnter) {
        for (auto& h : data.hovered) {
            ExecuteEvents::Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        }
        data.hovered.clear();
        data.pointerEnter = nullptr;
        if (!newEnter) return;
        oldEnter = nullptr;
    }
    if (oldEnter == newEnter) return;
    // Moving between two buttons of one panel exits the first and enters the second, while the
    // panel and its ancestors hear nothing because the pointer never left them.
    GameObject* root = CommonRoot(oldEnter, newEnter);
    for (GameObject* t = oldEnter; t && t != root; t = t->parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        // Also drops refs whose objects are gone.
        std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h.get() == t || !h; });
    }
    data.pointerEnter = newEnter;
    // Enters from the innermost object outward and records each one, so a later exit can reach the
    // whole chain.
    for (GameObject* t = newEnter; t && t != root; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered.emplace_back(t);
    }
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // While a change is under way, calls from the handlers are ignored, so OnSelect or OnDeselect
    // cannot start another change inside this one.
    if (selecting_ || go == selected_.get()) return;
    selecting_ = true;
    GameObject* old = selected_.get();
    // Runs while selected_ still holds the old object; OnSelect runs once it holds the new one. A
    // null argument just clears the selection.
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    selected_ = go;
    ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

void EventSystem::ProcessKeyboard() {
    const InputState& input = Input::current();
    for (std::size_t i = 0; i < input.keyboardEvents().size(); ++i) {
        const KeyboardEvent& e = input.keyboardEvents()[i];
        // A key press used by the UI is consumed so that later readers of the input do not act on
        // it as well. Repeats are delivered but not consumed.
        if (DeliverKeyboard(e) && e.kind == KeyboardEvent::Kind::KeyDown && !e.repeat) Input::state().ConsumeKeyDown(e.key);
    }
}

bool EventSystem::DeliverKeyboard(const KeyboardEvent& event) {
    GameObject* selected = selected_.get();
    if (selected && selected->activeInHierarchy()) {
        bool used = false;
        // The call stands before the || on purpose: the other way round, once one handler had used
        // the event the next would never be called.
        ExecuteEvents::Execute<IKeyboardHandler>(selected, [&](IKeyboardHandler& h) { used = h.OnKeyboard(event) || used; });
        if (used) return true;
    }
    // Text and other kinds of event have no fallback; just key presses go on to submit, cancel and
    // navigation.
    if (event.kind != KeyboardEvent::Kind::KeyDown) return false;
    switch (event.key) {
        case KeyCode::Enter:
            return ExecuteEvents::Execute<ISubmitHandler>(selected, [](ISubmitHandler& h) { h.OnSubmit(); });
        case KeyCode::Escape:
            return ExecuteEvents::Execute<ICancelHandler>(selected, [](ICancelHandler& h) { h.OnCancel(); });
        case KeyCode::Up:
        case KeyCode::Down:
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Tab:
            return Navigate(event.key);
        default:
            return false;
    }
}

bool EventSystem::Navigate(KeyCode key) {
    Selectable* from = selected_ ? selected_->GetComponent<Selectable>() : nullptr;
    Selectable* to = nullptr;
    if (key == KeyCode::Tab) {
        const InputState& input = Input::current();
        bool back = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
        // Tab works without a selection too, with from being null.
        to = Selectable::FindNextInReadingOrder(from, back);
    } else if (from) {
        // Arrows move the selection only when there is one: otherwise they belong to the game.
        switch (key) {
            case KeyCode::Up: to = from->FindSelectableOnUp(); break;
            case KeyCode::Down: to = from->FindSelectableOnDown(); break;
            case KeyCode::Left: to = from->FindSelectableOnLeft(); break;
            default: to = from->FindSelectableOnRight(); break;
        }
    }
    // With no target the key is reported as unused, so ProcessKeyboard leaves it for the game.
    if (!to) return false;
    SetSelectedGameObject(&to->gameObject());
    return true;
}

// Takes the same route as a real key press and returns whether something used it, without
// consuming anything from the input state.
bool EventSystem::SendKey(KeyCode key, bool shift, bool control) {
    KeyboardEvent e;
    e.kind = KeyboardEvent::Kind::KeyDown;
    e.key = key;
    e.shift = shift;
    e.control = control;
    return DeliverKeyboard(e);
}

bool EventSystem::SendText(std::string_view text) {
    KeyboardEvent e;
    e.kind = KeyboardEvent::Kind::Text;
    e.text = std::string(text);
    return DeliverKeyboard(e);
}

RaycastResult EventSystem::SimulatedHit(Canvas& canvas, Vector3 world, PointerEventData& data) {
    results_.clear();
    const bool screen = canvas.renderMode() != RenderMode::WorldSpace && canvas.onScreen();
    if (screen) {
        // Everything on the screen at that pixel takes part, so a covered element stays covered.
        Vector2 origin(0, 0);
        if (Camera* cam = canvas.worldCamera(); cam && canvas.renderMode() == RenderMode::ScreenSpaceCamera) {
            // The point is relative to the camera's viewport, so its corner is added: a camera
            // starting at 0.5 of a 1000 pixel wide screen shifts x by 500.
            origin = Vector2(cam->rect.x * static_cast<float>(Screen::width()), cam->rect.y * static_cast<float>(Screen::height()));
        }
        data.position = Vector2(world) + origin;
        RaycastAll(data, results_);
    } else {
        // Here the position is in the canvas's own units, so deltas and the drag threshold are
        // measured in those units rather than in pixels.
        data.position = Vector2(glm::inverse(canvas.rectTransform().localToWorldMatrix()) * Vector4(world, 1.0f));
        // Tests this canvas alone; other canvases in front of it do not block the hit.
        GraphicRaycaster::RaycastWorldPoint(canvas, world, 0, Vector3(0, 0, 0), results_);
        std::stable_sort(results_.begin(), results_.end(), Topmost);
    }
    // The given point is used as it stands, in place of the one UpdateWorldPosition would work
    // out.
    data.worldPosition = world;
    data.hasWorldPosition = true;
    return results_.empty() ? RaycastResult{} : results_.front();
}

GameObject* EventSystem::SimulatePress(Canvas& canvas, Vector3 world, int pointerId) {
    PointerEventData& data = Pointer(pointerId);
    data.delta = Vector2(0, 0);
    data.scrollDelta = Vector2(0, 0);
    RaycastResult hit = SimulatedHit(canvas, world, data);
    Process(data, Phase::Press, hit);
    // Process has stored the canvas of the hit, which may be another one or none; the simulated
    // press is tied to the canvas the caller named.
    data.canvas = &canvas;
    return data.pointerPress.get();
}

void EventSystem::SimulateMove(Canvas& canvas, Vector3 world, int pointerId) {
    PointerEventData& data = Pointer(pointerId);
    // Saved before SimulatedHit overwrites it. Going from (10, 10) to (14, 10) gives a delta of
    // (4, 0); without one, Drag would ignore the move.
    Vector2 before = data.position;
    RaycastResult hit = SimulatedHit(canvas, world, data);
    data.delta = data.position - before;
    Process(data, Phase::Move, hit);
}

// Ends the press made with the same pointer id; a click needs the point to hit the pressed
// object's click handler again.
void EventSystem::SimulateRelease(Canvas& canvas, Vector3 world, int pointerId) {
    PointerEventData& data = Pointer(pointerId);
    Vector2 before = data.position;
    RaycastResult hit = SimulatedHit(canvas, world, data);
    data.delta = data.position - before;
    Process(data, Phase::Release, hit);
}

}  // namespace qx::platform
