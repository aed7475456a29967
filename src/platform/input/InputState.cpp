/*
 * Collects touches, mouse and keyboard input as it arrives and turns it into the state of one
 * frame. The Push calls fill a pointer queue and a keyboard queue, or update pending mouse values,
 * and BeginFrame works through them to rebuild the frame's edges, deltas and events. A key, finger
 * or mouse button takes at most one queued change per frame and the rest waits, so a press and
 * release that arrive together still show as two steps. Named axes and buttons bypass the queues.
 */
#include "platform/input/InputState.h"

#include <algorithm>

namespace qx::platform {
namespace {
constexpr double kTapInterval = 0.5;     // seconds between taps that count as one multi-tap
constexpr float kTapDistance = 50.0f;    // pixels between them

bool Held(const std::bitset<kKeyCount>& held, KeyCode a, KeyCode b) {
    return held[static_cast<std::size_t>(a)] || held[static_cast<std::size_t>(b)];
}
}  // namespace

// Stationary is not queued because ApplyPointers gives that phase to each touch that gets no
// change. With coalesce, a move replaces the finger's newest queued entry if that is also a move,
// so a fast device does not build up frames of lag.
void InputState::PushTouch(int fingerId, TouchPhase phase, Vector2 position, bool coalesce) {
    if (phase == TouchPhase::Stationary) return;
    if (phase == TouchPhase::Moved && coalesce) {
        for (auto it = pointerQueue_.rbegin(); it != pointerQueue_.rend(); ++it) {
            if (it->kind != QueuedPointer::Kind::Touch || it->id != fingerId) continue;
            if (it->phase == TouchPhase::Moved) {
                it->position = position;
                return;
            }
            // Only the finger's newest entry may be merged into. Looking further back would carry
            // the move across a Began or Ended.
            break;
        }
    }
    QueuedPointer e;
    e.kind = QueuedPointer::Kind::Touch;
    e.id = fingerId;
    e.phase = phase;
    e.position = position;
    pointerQueue_.push_back(e);
}

void InputState::PushMousePosition(Vector2 position) {
    // The position is not queued: the last one before the frame wins, and button changes applied
    // in that frame go with it.
    pendingMousePosition_ = position;
    mousePresent_ = true;
}

void InputState::PushMouseButton(int button, bool down) {
    // Checked here because ApplyPointers uses the id as an array index without checking again.
    if (!InRange(button)) return;
    QueuedPointer e;
    e.kind = QueuedPointer::Kind::MouseButton;
    e.id = button;
    e.down = down;
    pointerQueue_.push_back(e);
    mousePresent_ = true;
}

void InputState::PushMouseScroll(Vector2 delta) { pendingScroll_ += delta; }

void InputState::PushKey(KeyCode key, bool down, bool interfaceHandled) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    QueuedKey q;
    // Releases carry this kind too; the down flag tells them apart, and ApplyKeyboard makes no
    // keyboard event from a release.
    q.event.kind = KeyboardEvent::Kind::KeyDown;
    q.event.key = key;
    q.down = down;
    q.interfaceHandled = interfaceHandled;
    keyboardQueue_.push_back(std::move(q));
}

// As the queue is worked through in order, a modifier pressed before the key counts even within
// one frame.
void InputState::TakeModifiers(KeyboardEvent& event) const {
    event.shift = GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift);
    event.control = GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl);
}

void InputState::PushText(std::string_view utf8) {
    if (utf8.empty()) return;
    QueuedKey q;
    q.event.kind = KeyboardEvent::Kind::Text;
    q.event.text = std::string(utf8);
    keyboardQueue_.push_back(std::move(q));
}

// Finds the entry or appends one. The reference points into the vector, so use it before another
// name is added.
InputState::NamedValue& InputState::Named(std::vector<NamedValue>& list, std::string_view name) {
    for (NamedValue& v : list) {
        if (v.name == name) return v;
    }
    list.push_back(NamedValue{std::string(name)});
    return list.back();
}

const InputState::NamedValue* InputState::FindNamed(const std::vector<NamedValue>& list, std::string_view name) const {
    for (const NamedValue& v : list) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

// A value set here takes precedence over the built-in axis of the same name, even when it is 0,
// until ClearAxis removes it.
void InputState::SetAxis(std::string_view name, float value) { Named(axes_, name).value = value; }

void InputState::ClearAxis(std::string_view name) {
    std::erase_if(axes_, [&](const NamedValue& v) { return v.name == name; });
}

void InputState::SetButton(std::string_view name, bool down) { Named(buttons_, name).value = down ? 1.0f : 0.0f; }

// Began and Ended share a finger, so they are applied in two successive frames.
void InputState::Tap(Vector2 position, int fingerId) {
    PushTouch(fingerId, TouchPhase::Began, position);
    PushTouch(fingerId, TouchPhase::Ended, position);
}

// Moves are queued without coalescing so that each step gets its own frame: 5 steps take 7 frames,
// with the Began and the Ended. At least one step is made, which also keeps the division below
// from dividing by zero.
void InputState::Drag(Vector2 from, Vector2 to, int steps, int fingerId) {
    steps = std::max(steps, 1);
    PushTouch(fingerId, TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        PushTouch(fingerId, TouchPhase::Moved, from + (to - from) * t, false);
    }
    PushTouch(fingerId, TouchPhase::Ended, to);
}

void InputState::PressKey(KeyCode key, bool interfaceHandled) {
    PushKey(key, true, interfaceHandled);
    PushKey(key, false, interfaceHandled);
}

// The pointer leads into the touch list, which the next BeginFrame may change, so don't keep it
// across frames.
const Touch* InputState::FindTouch(int fingerId) const {
    for (const Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void InputState::BeginFrame(double realtime) {
    ApplyKeyboard();
    ApplyPointers(realtime);
    for (NamedValue& b : buttons_) {
        // Sampling once per frame gives the edges: a button set before this frame has current true
        // and previous false now, and both true in the next.
        b.previous = b.current;
        b.current = b.value != 0;
    }
}

// Applies what it can and compacts the rest to the front of the queue. If press, release, press of
// one key arrive together, the first press is applied now, the release in the next frame and the
// second press in the one after.
void InputState::ApplyKeyboard() {
    down_.reset();
    up_.reset();
    consumed_.reset();
    keyboardEvents_.clear();
    inputString_.clear();
    // A key that changed this frame waits for the next to change again. A waiting key press or
    // text holds back everything after it, so presses and text keep their order; a waiting
    // release holds back only its own key.
    std::bitset<kKeyCount> changed, blocked;
    bool holdRest = false;
    std::size_t kept = 0;
    auto defer = [&](std::size_t i) {
        // kept never passes i, so this overwrites only entries already dealt with. The test avoids
        // moving an entry onto itself.
        if (kept != i) keyboardQueue_[kept] = std::move(keyboardQueue_[i]);
        ++kept;
    };
    for (std::size_t i = 0; i < keyboardQueue_.size(); ++i) {
        QueuedKey& q = keyboardQueue_[i];
        if (holdRest) {
            defer(i);
            continue;
        }
        if (q.event.kind == KeyboardEvent::Kind::Text) {
            inputString_ += q.event.text;
            keyboardEvents_.push_back(std::move(q.event));
            continue;
        }
        const std::size_t k = Index(q.event.key);
        if (blocked[k]) {
            // An earlier change of this key is waiting, so this one must wait behind it. Only a
            // press also stops everything that follows.
            holdRest = q.down;
            defer(i);
            continue;
        }
        if (q.down) {
            if (held_[k]) {
                // Pressed while held: the key repeats (text editing wants it, GetKeyDown does not).
                q.event.repeat = true;
                TakeModifiers(q.event);
                // A press the interface has handled still counts for the key state but yields no
                // keyboard event.
                if (!q.interfaceHandled) keyboardEvents_.push_back(std::move(q.event));
                continue;
            }
            if (changed[k]) {
                blocked[k] = true;
                holdRest = true;
                defer(i);
                continue;
            }
            held_[k] = down_[k] = changed[k] = true;
            TakeModifiers(q.event);
            if (!q.interfaceHandled) keyboardEvents_.push_back(std::move(q.event));
        } else {
            // A release of a key that is not held is dropped, so it makes no up edge.
            if (!held_[k]) continue;
            if (changed[k]) {
                blocked[k] = true;
                defer(i);
                continue;
            }
            held_[k] = false;
            up_[k] = changed[k] = true;
        }
    }
    keyboardQueue_.resize(kept);
}

void InputState::ApplyPointers(double realtime) {
    // Touches that ended in the last frame go only now, so game code sees the final phase for one
    // frame. touchChanged_ runs parallel to touches_, and each erase or append must be done to
    // both.
    for (std::size_t i = 0; i < touches_.size();) {
        if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            touchChanged_.erase(touchChanged_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            touches_[i].phase = TouchPhase::Stationary;
            touches_[i].deltaPosition = Vector2(0, 0);
            ++i;
        }
    }
    mouseDelta_ = pendingMousePosition_ - mousePosition_;
    mousePosition_ = pendingMousePosition_;
    scrollDelta_ = pendingScroll_;
    pendingScroll_ = Vector2(0, 0);
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);

    // One change per finger and per mouse button each frame; later ones keep their order and wait.
    std::size_t kept = 0;
    changedPointers_.clear();
    const std::size_t count = pointerQueue_.size();
    for (std::size_t i = 0; i < count; ++i) {
        QueuedPointer e = pointerQueue_[i];
        const std::pair<QueuedPointer::Kind, int> key{e.kind, e.id};
        if (std::find(changedPointers_.begin(), changedPointers_.end(), key) != changedPointers_.end()) {
            // kept is never above i, so writing back in place does not overwrite entries still to
            // be read.
            pointerQueue_[kept++] = e;
            continue;
        }
        // Recorded before the change is applied, so a button event that alters nothing still uses
        // up the button's turn for this frame.
        changedPointers_.push_back(key);
        if (e.kind == QueuedPointer::Kind::Touch) {
            ApplyTouch(e, realtime);
        } else if (e.down != mouseHeld_[e.id]) {
            mouseHeld_[e.id] = e.down;
            (e.down ? mouseDown_ : mouseUp_)[e.id] = true;
        }
    }
    pointerQueue_.resize(kept);
    // Must come last, as it reads the mouse edges and position set above.
    UpdateMouseTouch(realtime);
}

void InputState::ApplyTouch(const QueuedPointer& e, double realtime) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    // Equals the list's size when the finger is not found, so it is used only where the touch
    // exists.
    const std::size_t index = static_cast<std::size_t>(it - touches_.begin());
    if (e.phase == TouchPhase::Began) {
        Touch t;
        t.fingerId = e.id;
        t.position = t.pressPosition = e.position;
        t.phase = TouchPhase::Began;
        // Measured from the end of the last touch to the start of this one. After an end at 1.0 s,
        // a start at 1.3 s and 20 pixels away makes tapCount 2; a start at 1.6 s makes it 1.
        bool again = realtime - lastTapTime_ <= kTapInterval && glm::length(e.position - lastTapPosition_) <= kTapDistance;
        t.tapCount = again ? lastTapCount_ + 1 : 1;
        if (it != touches_.end()) {
            *it = t;  // its end was lost: start afresh
            touchChanged_[index] = realtime;
        } else {
            touches_.push_back(t);
            touchChanged_.push_back(realtime);
        }
        return;
    }
    if (it == touches_.end()) return;  // a move or end of a finger that never came down
    it->deltaPosition = e.position - it->position;
    it->position = e.position;
    it->phase = e.phase;
    it->deltaTime = static_cast<float>(realtime - touchChanged_[index]);
    touchChanged_[index] = realtime;
    // A cancelled touch leaves the last tap as it was, so it does not count towards a multi-tap.
    if (e.phase == TouchPhase::Ended) {
        lastTapPosition_ = e.position;
        lastTapTime_ = realtime;
        lastTapCount_ = it->tapCount;
    }
}

// Presents the left button as a finger, applied directly instead of through the queue. The edges
// are tested before movement, so a press or release that comes with a move keeps its phase, while
// its position already includes the move.
void InputState::UpdateMouseTouch(double realtime) {
    if (!simulateTouchWithMouse) return;
    QueuedPointer e;
    e.kind = QueuedPointer::Kind::Touch;
    e.id = kMouseFingerId;
    e.position = mousePosition_;
    if (mouseDown_[0]) {
        e.phase = TouchPhase::Began;
    } else if (mouseUp_[0]) {
        e.phase = TouchPhase::Ended;
    } else if (mouseHeld_[0] && mouseDelta_ != Vector2(0, 0)) {
        e.phase = TouchPhase::Moved;
    } else {
        // Nothing to report: a held but unmoved mouse keeps the Stationary phase ApplyPointers
        // gave it.
        return;
    }
    ApplyTouch(e, realtime);
}

bool InputState::GetButton(std::string_view name) const {
    // The two built-in names are answered from the keyboard before the list is searched, so
    // SetButton does not affect them.
    if (name == "Cancel") return GetKey(KeyCode::Escape);
    if (name == "Submit") return GetKey(KeyCode::Enter);
    const NamedValue* b = FindNamed(buttons_, name);
    return b && b->value != 0;
}

bool InputState::GetButtonDown(std::string_view name) const {
    if (name == "Cancel") return GetKeyDown(KeyCode::Escape);
    if (name == "Submit") return GetKeyDown(KeyCode::Enter);
    const NamedValue* b = FindNamed(buttons_, name);
    // Compares the samples taken by BeginFrame, while GetButton reads the value last set.
    return b && b->current && !b->previous;
}

bool InputState::GetButtonUp(std::string_view name) const {
    if (name == "Cancel") return GetKeyUp(KeyCode::Escape);
    if (name == "Submit") return GetKeyUp(KeyCode::Enter);
    const NamedValue* b = FindNamed(buttons_, name);
    return b && !b->current && b->previous;
}

float InputState::GetAxis(std::string_view name) const {
    // Values from SetAxis come first; the keyboard and mouse serve only names without one.
    if (const NamedValue* a = FindNamed(axes_, name)) return a->value;
    if (name == "Horizontal") {
        // Opposite keys cancel out: Right and A held together give 1 - 1 = 0.
        return (Held(held_, KeyCode::Right, KeyCode::D) ? 1.0f : 0.0f) - (Held(held_, KeyCode::Left, KeyCode::A) ? 1.0f : 0.0f);
    }
    if (name == "Vertical") {
        return (Held(held_, KeyCode::Up, KeyCode::W) ? 1.0f : 0.0f) - (Held(held_, KeyCode::Down, KeyCode::S) ? 1.0f : 0.0f);
    }
    if (name == "Mouse X") return mouseDelta_.x;
    if (name == "Mouse Y") return mouseDelta_.y;
    if (name == "Mouse ScrollWheel") return scrollDelta_.y;
    return 0;
}

}  // namespace qx::platform
