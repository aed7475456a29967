/*
 * Pointer and selection callbacks set three flags, which are reduced together with interactability
 * to one state, and the target graphic fades to that state's colour. Selection goes through the
 * event system: Select() asks for it, and selected_ follows in OnSelect and OnDeselect. Enabled
 * instances sit in one list shared by the whole process, which both navigation searches scan, one
 * by direction and one by reading order.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qx::platform {
namespace {
// Holds raw, non-owning pointers, so an instance must leave the list before it dies. Enabling or
// disabling a selectable changes the vector, which can invalidate the iterators of a caller
// walking allSelectables().
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> all;
    return all;
}

Vector3 Center(const Selectable& s) {
    Vector3 corners[4];
    s.rectTransform().GetWorldCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
}

bool Usable(const Selectable& s) { return s.isActiveAndEnabled() && s.IsInteractable(); }

// Going up to the root makes controls on nested canvases comparable. Two selectables without a
// canvas both give null and so count as sharing one.
Canvas* SortingCanvas(const Selectable& s) {
    Canvas* c = s.gameObject().GetComponentInParent<Canvas>();
    return c ? &c->rootCanvas() : nullptr;
}
}  // namespace

const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

// The cast is unchecked, so the object's transform must be a RectTransform.
RectTransform& Selectable::rectTransform() const { return static_cast<RectTransform&>(transform()); }

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    // The flag changes before the selection is dropped, so a transition set off by the deselection
    // already sees Disabled.
    interactable_ = value;
    if (!value) {
        if (EventSystem* es = EventSystem::Current(); es && es->currentSelectedGameObject() == &gameObject()) {
            es->SetSelectedGameObject(nullptr);
        }
    }
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(gameObject()); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    EvaluateAndTransition(true);
}

// The order of the tests is the priority. A control that is both pressed and selected shows
// Pressed, and once released under the pointer it shows Selected, not Highlighted.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::EvaluateAndTransition(bool instant) {
    if (!isActiveAndEnabled()) return;
    DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic_.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& data) {
    (void)data;
    if (!IsInteractable()) return;
    Select();
    pointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    (void)data;
    // Cleared even when not interactable, or a control disabled in mid-press would still count as
    // pressed when enabled again.
    pointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData& data) {
    (void)data;
    pointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData& data) {
    (void)data;
    pointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect() {
    selected_ = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect() {
    selected_ = false;
    EvaluateAndTransition();
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (!registered_) {
        registered_ = true;
        Registry().push_back(this);
    }
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    Unregister();
    pointerInside_ = pointerDown_ = false;
    if (selected_) {
        if (EventSystem* es = EventSystem::Current(); es && es->currentSelectedGameObject() == &gameObject()) {
            es->SetSelectedGameObject(nullptr);
        }
        // Cleared here too, so the flag does not stay set when there is no event system or another
        // object holds the selection.
        selected_ = false;
    }
    // EvaluateAndTransition ignores inactive components, so the tint is taken off directly.
    // OnEnable puts the state's colour back at once.
    if (Graphic* g = targetGraphic_.get(); g && transition == Transition::ColorTint) {
        g->CrossFadeColor(Color::white(), 0, true, true);
    }
}

Selectable::~Selectable() { Unregister(); }

void Selectable::Unregister() {
    if (!registered_) return;
    registered_ = false;
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Selectable* Selectable::FindSelectable(Vector3 direction) const {
    // From the edge it leaves by, so a neighbour straight across beats one further off to the side.
    Vector3 corners[4];
    rectTransform().GetWorldCorners(corners);
    const Vector3 half = (corners[2] - corners[0]) * 0.5f;
    // The dot product is the half extent along the direction. For a 100 by 40 control and (1, 0,
    // 0) it is 50, which puts the start at the middle of the right edge.
    const Vector3 from = Center(*this) + direction * glm::dot(glm::abs(direction), glm::abs(half));
    const Canvas* canvas = SortingCanvas(*this);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : Registry()) {
        // The list spans engines and canvases, so candidates from another engine or root canvas
        // are dropped here.
        if (s == this || !Usable(*s) || &s->engine() != &engine() || SortingCanvas(*s) != canvas) continue;
        Vector3 to = Center(*s) - from;
        float along = glm::dot(direction, to);
        // Besides what lies behind, this drops a centre exactly at the start point, which would
        // make the division below 0 by 0.
        if (along <= 0) continue;
        // Straight ahead and near beats far or off to the side.
        float score = along / glm::dot(to, to);
        // Going right, a centre 100 straight ahead scores 100 / 10000 = 0.01, and one 100 ahead
        // and 100 up scores 100 / 20000 = 0.005. On a tie the one enabled earlier stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

Selectable* Selectable::FindNextInReadingOrder(const Selectable* from, bool backwards) {
    const Canvas* canvas = from ? SortingCanvas(*from) : nullptr;
    const Engine* engine = from ? &from->engine() : Engine::CurrentOrNull();
    std::vector<Selectable*> candidates;
    for (Selectable* s : Registry()) {
        if (!Usable(*s) || &s->engine() != engine) continue;
        if (from && SortingCanvas(*s) != canvas) continue;
        candidates.push_back(s);
    }
    if (candidates.empty()) return nullptr;
    std::stable_sort(candidates.begin(), candidates.end(), [](const Selectable* a, const Selectable* b) {
        Vector3 ca[4], cb[4];
        a->rectTransform().GetWorldCorners(ca);
        b->rectTransform().GetWorldCorners(cb);
        float topA = std::max(ca[1].y, ca[2].y), topB = std::max(cb[1].y, cb[2].y);
        // World y grows upwards, so the higher top comes first. Tops of 100 and 99.7 count as one
        // row, and the left edge decides.
        if (std::fabs(topA - topB) > 0.5f) return topA > topB;
        return ca[0].x < cb[0].x;
    });
    auto it = std::find(candidates.begin(), candidates.end(), from);
    // Reached when from is null or is itself not usable, so the walk starts at one end of the
    // order.
    if (it == candidates.end()) return backwards ? candidates.back() : candidates.front();
    std::ptrdiff_t i = it - candidates.begin();
    std::ptrdiff_t n = static_cast<std::ptrdiff_t>(candidates.size());
    // The remainder of a negative number is negative in C++, hence the added n. With n = 3, going
    // back from 0 gives (-1 + 3) % 3 = 2. A sole candidate yields itself.
    return candidates[static_cast<std::size_t>(((backwards ? i - 1 : i + 1) % n + n) % n)];
}

}  // namespace qx::platform
