/*
 * Finds interface elements by path or by the text they show, and plays presses, drags, text and
 * keys into them through the current event system. Searches collect what shows on the given
 * canvases, bring its bounds into one reading space and sort it there, so "the n-th" means the
 * order in which a person reads. Gestures all start from VisibleCenter, which clips an element by
 * masks and canvas and gives the world point to touch. The functions keep no state of their own;
 * each call looks at the scene as it is then.
 */
#include "platform/ui/UiDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace qx::platform {
namespace {

constexpr float kSameLine = 1.0f;  // middles closer than this are always one line of reading

// The limits start inside out, so the first point sets both of them. Taking the extremes of all
// corners also covers rotated elements.
Rect BoundsOf(const Vector2* points, int count) {
    Vector2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < count; ++i) {
        lo = glm::min(lo, points[i]);
        hi = glm::max(hi, points[i]);
    }
    return Rect::MinMax(lo, hi);
}

// The root canvas decides, so a nested canvas counts as whatever its root is.
bool ScreenCanvas(const Canvas& c) { return c.rootCanvas().renderMode() != RenderMode::WorldSpace; }

// Canvas space to reading space: pixels for screen canvases, canvas space for the others.
Vector2 ToReading(Canvas& canvas, Vector2 canvasPoint) {
    if (!ScreenCanvas(canvas)) return canvasPoint;
    return Vector2(canvas.rectTransform().localToWorldMatrix() * Vector4(canvasPoint, 0, 1));
}

// The nearest enabled sorting canvas, starting at the object itself. Canvases that are disabled or
// do not sort on their own are passed over.
Canvas* SortingCanvasOf(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent()) {
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->enabled() && c->isSortingRoot()) return c;
    }
    return nullptr;
}

// Top to bottom, then left to right. Things whose middles are less than half the smaller one's
// height apart sit on one line (a short label beside a tall button), whatever their tops.
template <class T>
void ReadingSort(std::vector<T>& items) {
    // y grows upwards, so the larger middle comes first.
    std::stable_sort(items.begin(), items.end(),
                     [](const T& a, const T& b) { return a.bounds.center().y > b.bounds.center().y; });
    for (std::size_t i = 0; i < items.size();) {
        const Rect& head = items[i].bounds;
        std::size_t j = i + 1;
        while (j < items.size()) {
            const Rect& r = items[j].bounds;
            // A label 20 high with its middle at 100 and a button 60 high with its middle at 92
            // have a tolerance of 10; they are 8 apart and so share a line. Each item is compared
            // with the line's first one, not with its neighbour, so a staircase of items cannot
            // drift into one long line.
            const float tolerance = std::max(0.5f * std::min(head.height, r.height), kSameLine);
            if (head.center().y - r.center().y > tolerance) break;
            ++j;
        }
        // Only the finished line is ordered by left edge. The sort moves items about, so `head`
        // must not be read after it.
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(i), items.begin() + static_cast<std::ptrdiff_t>(j),
                         [](const T& a, const T& b) { return a.bounds.xMin() < b.bounds.xMin(); });
        i = j;
    }
}

bool InCanvases(const std::vector<Canvas*>& canvases, const GameObject& go) {
    Canvas* c = SortingCanvasOf(go);
    return c && std::find(canvases.begin(), canvases.end(), c) != canvases.end();
}

std::string PlaceholderText(const InputField& field) {
    if (auto* t = dynamic_cast<Text*>(field.placeholder())) return t->plainText();
    return {};
}

}  // namespace

std::vector<Canvas*> UiDriver::OverlayCanvases() {
    std::vector<Canvas*> out;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return out;
    Canvas::Gather(*engine, out);
    // Nested canvases follow their root's render mode.
    std::erase_if(out, [](Canvas* c) {
        return !c->isActiveAndEnabled() || c->rootCanvas().renderMode() != RenderMode::ScreenSpaceOverlay;
    });
    return out;
}

std::vector<UiDriver::VisibleText> UiDriver::VisibleTexts(const std::vector<Canvas*>& canvases) {
    std::vector<VisibleText> out;
    std::vector<UiDrawItem> items;
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled()) continue;
        // Working from the draw list means that only texts which would be drawn are considered.
        BuildDrawList(*canvas, items);
        for (const UiDrawItem& item : items) {
            auto* text = dynamic_cast<const Text*>(item.graphic);
            if (!text || text->plainText().empty()) continue;
            // A text whose lines are all cut off (its box too small) shows nothing.
            const auto& lines = text->layout().lines();
            // Also true for a layout without lines, so such a text is left out too.
            if (std::none_of(lines.begin(), lines.end(), [](const TextLine& l) { return !l.truncated; })) continue;
            Vector2 corners[4];
            for (int k = 0; k < 4; ++k) corners[k] = ToReading(*canvas, item.corners[k]);
            out.push_back({const_cast<Text*>(text), canvas, BoundsOf(corners, 4)});
        }
    }
    // Sorted once over all canvases, so texts of different canvases are mixed by position.
    ReadingSort(out);
    return out;
}

std::vector<std::string> UiDriver::ScreenLines(const std::vector<Canvas*>& canvases) {
    std::vector<std::string> lines;
    for (const VisibleText& vt : VisibleTexts(canvases)) {
        const std::string& plain = vt.text->plainText();
        std::size_t start = 0;
        // The end is included so that the last line is handled; start then becomes size + 1 and
        // the loop stops. "A\r\n\nB" gives "A" and "B": the carriage return is cut off and the
        // blank line skipped.
        while (start <= plain.size()) {
            std::size_t end = plain.find('\n', start);
            if (end == std::string::npos) end = plain.size();
            std::string line = plain.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(std::move(line));
            start = end + 1;
        }
    }
    return lines;
}

GameObject* UiDriver::FindByPath(std::string_view path) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine || path.empty()) return nullptr;
    // "Canvas/Panel/OK" splits into "Canvas" and "Panel/OK". Without a slash the rest is empty and
    // the root itself is the answer.
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& scene : engine->scenes().all()) {
        if (!scene->isLoaded()) continue;
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name() != first) continue;
            // A root with the right name but without the rest of the path does not end the search,
            // since another root or scene may have the same name.
            if (GameObject* found = rest.empty() ? root : root->Find(rest)) return found;
        }
    }
    return nullptr;
}

Text* UiDriver::FindText(const std::vector<Canvas*>& canvases, std::string_view text, int n) {
    int count = 0;
    for (const VisibleText& vt : VisibleTexts(canvases)) {
        // The count is raised only for matching texts and is at least 1 when compared, so an n
        // below 1 finds nothing.
        if (vt.text->plainText() == text && ++count == n) return vt.text;
    }
    return nullptr;
}

GameObject* UiDriver::FindClickable(const std::vector<Canvas*>& canvases, std::string_view text, int n) {
    std::vector<GameObject*> seen;
    for (const VisibleText& vt : VisibleTexts(canvases)) {
        if (vt.text->plainText() != text) continue;
        GameObject* element = ExecuteEvents::GetEventHandler<IPointerClickHandler>(&vt.text->gameObject());
        // An element that shows the text twice takes one number, not two.
        if (!element || std::find(seen.begin(), seen.end(), element) != seen.end()) continue;
        // Skipped before it is counted, so a disabled button does not shift the numbers of those
        // after it.
        if (auto* s = element->GetComponent<Selectable>(); s && !s->IsInteractable()) continue;
        seen.push_back(element);
        if (static_cast<int>(seen.size()) == n) return element;
    }
    return nullptr;
}

InputField* UiDriver::FindInputField(const std::vector<Canvas*>& canvases, std::string_view text, int n) {
    struct Candidate {
        InputField* field;
        Rect bounds;
    };
    std::vector<Candidate> found;
    for (Canvas* canvas : canvases) {
        for (InputField* field : canvas->gameObject().GetComponentsInChildren<InputField>()) {
            // The search through children also reaches fields under nested canvases; those whose
            // own sorting canvas was not asked for are dropped here.
            if (!field->isActiveAndEnabled() || !InCanvases(canvases, field->gameObject())) continue;
            if (field->text() != text && PlaceholderText(*field) != text) continue;
            Canvas* c;
            Vector3 world;
            // Called for its yes or no and for the canvas; the centre itself is not used.
            if (!VisibleCenter(field->gameObject(), c, world)) continue;
            Vector3 corners[4];
            field->rectTransform().GetWorldCorners(corners);
            // World corners go into the canvas's space first and then to reading space, the same
            // measure VisibleTexts sorts by.
            Matrix4 toCanvas = glm::inverse(c->rectTransform().localToWorldMatrix());
            Vector2 points[4];
            for (int k = 0; k < 4; ++k) points[k] = ToReading(*c, Vector2(toCanvas * Vector4(corners[k], 1.0f)));
            found.push_back({field, BoundsOf(points, 4)});
        }
    }
    ReadingSort(found);
    return n >= 1 && n <= static_cast<int>(found.size()) ? found[static_cast<std::size_t>(n - 1)].field : nullptr;
}

// A focused field is returned without checking that it shows. The fallback takes only fields that
// show and are interactable, whereas FindInputField also returns disabled ones.
InputField* UiDriver::FocusedOrFirstField(const std::vector<Canvas*>& canvases) {
    if (EventSystem* es = EventSystem::Current()) {
        if (GameObject* selected = es->currentSelectedGameObject()) {
            auto* field = selected->GetComponent<InputField>();
            if (field && field->isFocused() && InCanvases(canvases, *selected)) return field;
        }
    }
    struct Candidate {
        InputField* field;
        Rect bounds;
    };
    std::vector<Candidate> found;
    for (Canvas* canvas : canvases) {
        for (InputField* field : canvas->gameObject().GetComponentsInChildren<InputField>()) {
            if (!field->isActiveAndEnabled() || !field->IsInteractable() || !InCanvases(canvases, field->gameObject())) continue;
            Canvas* c;
            Vector3 world;
            if (!VisibleCenter(field->gameObject(), c, world)) continue;
            Vector3 corners[4];
            field->rectTransform().GetWorldCorners(corners);
            Matrix4 toCanvas = glm::inverse(c->rectTransform().localToWorldMatrix());
            Vector2 points[4];
            for (int k = 0; k < 4; ++k) points[k] = ToReading(*c, Vector2(toCanvas * Vector4(corners[k], 1.0f)));
            found.push_back({field, BoundsOf(points, 4)});
        }
    }
    // Sorting makes "first" the topmost and then leftmost field, not the first in the hierarchy.
    ReadingSort(found);
    return found.empty() ? nullptr : found.front().field;
}

// `canvas` is written even when the result is false and may then be null, so callers use it only
// after true. All clipping is done in the sorting canvas's space, where the rectangles can be
// intersected.
bool UiDriver::VisibleCenter(GameObject& element, Canvas*& canvas, Vector3& world) {
    canvas = SortingCanvasOf(element);
    auto* rt = dynamic_cast<RectTransform*>(&element.transform());
    if (!canvas || !rt || !element.activeInHierarchy() || !canvas->isActiveAndEnabled()) return false;
    // Written as a negated comparison so that an alpha that is not a number counts as hidden too.
    if (!(CanvasGroup::AlphaAt(element) > 0)) return false;
    RectTransform& root = canvas->rectTransform();
    // Pending layout has to be settled before any corner is read, or the rectangles would be those
    // of the previous layout.
    root.EnsureLayout();
    const Matrix4 toCanvas = glm::inverse(root.localToWorldMatrix());
    auto canvasBounds = [&](const RectTransform& r) {
        Vector3 corners[4];
        r.GetWorldCorners(corners);
        Vector2 points[4];
        for (int k = 0; k < 4; ++k) points[k] = Vector2(toCanvas * Vector4(corners[k], 1.0f));
        return BoundsOf(points, 4);
    };
    Rect visible = canvasBounds(*rt);
    // Starts at the parent, so a mask on the element itself does not clip it. The root canvas's
    // own object is still checked before the loop stops.
    for (GameObject* g = element.parent(); g; g = g->parent()) {
        auto* mask = g->GetComponent<RectMask2D>();
        if (mask && mask->enabled()) visible = visible.Intersect(canvasBounds(static_cast<RectTransform&>(g->transform())));
        if (g == &canvas->rootCanvas().gameObject()) break;
    }
    // An element from -50 to 150 on a canvas whose left edge is at 0 keeps 0 to 150, so its centre
    // is 75 and not 50.
    visible = visible.Intersect(canvasBounds(canvas->rootCanvas().rectTransform()));
    if (visible.width <= 0 || visible.height <= 0) return false;
    world = Vector3(root.localToWorldMatrix() * Vector4(visible.center(), 0, 1));
    return true;
}

// Presses and releases first and judges afterwards: when the element is covered, the touch has
// already been sent to whatever lies on top, so false does not mean that nothing happened.
bool UiDriver::Tap(GameObject& element, std::string* error) {
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    EventSystem* es = EventSystem::Current();
    if (!es) return fail("the interface has no event system");
    Canvas* canvas;
    Vector3 world;
    if (!VisibleCenter(element, canvas, world)) return fail(element.name() + " does not show");
    GameObject* pressed = es->SimulatePress(*canvas, world);
    GameObject* raw = nullptr;
    // Read while the press is still held, before the release runs its handlers.
    if (const PointerEventData* p = es->pointer(EventSystem::kScriptPointerId)) raw = p->rawPointerPress.get();
    GameObject* clicked = ExecuteEvents::GetEventHandler<IPointerClickHandler>(raw);
    es->SimulateRelease(*canvas, world);
    // Either match will do: the element may be the one that handles the press or the one that
    // handles the click, also when the object hit is a child such as its label.
    if (pressed != &element && clicked != &element) {
        return fail(element.name() + " is covered by " + (raw ? raw->name() : std::string("nothing that takes touches")));
    }
    return true;
}

// Unlike Tap, it does not check what the press landed on; true only says that the gesture was
// sent.
bool UiDriver::Drag(GameObject& element, Vector2 delta, int steps, std::string* error) {
    EventSystem* es = EventSystem::Current();
    Canvas* canvas;
    Vector3 start;
    if (!es || !VisibleCenter(element, canvas, start)) {
        if (error) *error = element.name() + " does not show";
        return false;
    }
    // At least one move, which also keeps the division below away from zero.
    steps = std::max(steps, 1);
    // Transformed as a direction, so the canvas's scale and rotation count but its position does
    // not.
    Vector3 worldDelta = canvas->rectTransform().TransformVector(Vector3(delta, 0));
    es->SimulatePress(*canvas, start);
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps the moves reach 1/5, 2/5 and so on up to the whole way, so the release adds
        // no movement of its own.
        es->SimulateMove(*canvas, start + worldDelta * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    es->SimulateRelease(*canvas, start + worldDelta);
    return true;
}

void UiDriver::Focus(InputField& field) { field.ActivateInputField(); }

void UiDriver::Type(InputField& field, std::string_view text) {
    // SendText is given no field, so the focus has to be set first.
    Focus(field);
    EventSystem* es = EventSystem::Current();
    if (!es) return;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t begin = i;
        utf8::Next(text, i);
        // Next moves i past one code point, so a two-byte letter goes out in one call. The
        // original bytes are passed on, not the decoded value.
        es->SendText(text.substr(begin, i - begin));
    }
}

bool UiDriver::PressKey(KeyCode key, bool shift, bool control) {
    EventSystem* es = EventSystem::Current();
    bool used = es && es->SendKey(key, shift, control);
    // A missing event system counts as "not used", so the key still reaches the game.
    if (!used) Input::state().PressKey(key, true);
    return used;
}

}  // namespace qx::platform
