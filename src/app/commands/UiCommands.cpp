/*
 * Drives the user interface from console lines: a command works out its target canvases, then
 * looks for an element there and acts on it, mostly through UiDriver. The target is the screen
 * overlay or, after "on BOARD", the canvases of that board's screen, which Board finds through the
 * installed lookup. Fail throws, so the code after a check can rely on what was checked. The
 * lookup is the one piece of shared state, and it is read when a command runs, so it may be
 * installed before or after the commands are registered.
 */
#include "app/commands/UiCommands.h"

#include <algorithm>
#include <vector>

#include "app/console/Console.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDriver.h"

namespace qx::app {

using namespace qx::platform;

namespace {

// A local static is built on first use, so the lookup can be set from any point of start-up. It
// starts empty, which Board tests for.
BoardCanvasLookup& Lookup() {
    static BoardCanvasLookup lookup;
    return lookup;
}

// Where a command acts: the screen overlay, or one board's screen (with the lists it opens).
struct Target {
    std::vector<Canvas*> canvases;
    std::string board;  // empty for the overlay
};

Target Overlay() { return {UiDriver::OverlayCanvases(), {}}; }

// The lookup yields one canvas, but a screen can consist of several, so this collects the active
// ones that share its root canvas. Without a current engine the list stays empty, and the caller's
// search then finds nothing.
Target Board(CommandContext& c, const std::string& command, const std::string& board) {
    if (!Lookup()) c.Fail("unknown command " + command + " on BOARD");
    Canvas* screen = Lookup()(c, board);
    if (!screen) c.Fail(board + " shows no screen");
    Target t{{}, board};
    Canvas& root = screen->rootCanvas();
    Engine* engine = Engine::CurrentOrNull();
    std::vector<Canvas*> all;
    if (engine) Canvas::Gather(*engine, all);
    for (Canvas* canvas : all) {
        if (&canvas->rootCanvas() == &root && canvas->isActiveAndEnabled()) t.canvases.push_back(canvas);
    }
    return t;
}

// "TEXT [N]" or "TEXT on BOARD [N]": the text, the target and N (from 1).
struct Addressed {
    std::string text;
    Target target;
    int n = 1;
};

// Parses by position: "OK on B 2" has four words, so the board is word 2 and N is read from word
// 3, while "OK 2" takes N from word 1. A lone "OK on" has too few words for a board, so "on" is
// read as N and fails as not a whole number. Words left over are an error, which catches a TEXT
// with spaces that was not quoted.
Addressed Address(CommandContext& c, const std::string& command) {
    if (c.count() < 1) c.Fail("missing TEXT");
    Addressed a;
    a.text = c.Arg(0);
    std::size_t next = 1;
    if (c.count() >= 3 && c.Arg(1) == "on") {
        a.target = Board(c, command, c.Arg(2));
        next = 3;
    } else {
        a.target = Overlay();
    }
    if (c.count() > next) {
        a.n = c.Integer(next);
        if (a.n < 1) c.Fail("N counts from 1");
        ++next;
    }
    if (c.count() > next) c.Fail("too many words: quote a TEXT that has spaces");
    return a;
}

std::string Where(const Target& t) { return t.board.empty() ? "" : " on " + t.board; }
std::string Nth(int n) { return n == 1 ? "" : " number " + std::to_string(n); }

// Climbs from the object through its parents, so anything nested at any depth under a target
// canvas counts. A null object is on no target.
bool OnTarget(const Target& t, const GameObject* go) {
    if (!go) return false;
    for (const GameObject* g = go; g; g = g->parent()) {
        for (Canvas* canvas : t.canvases) {
            if (&canvas->gameObject() == g) return true;
        }
    }
    return false;
}

void Screen(CommandContext& c) {
    if (c.count() > 1) c.Fail("screen takes at most a BOARD");
    Target t = c.count() == 1 ? Board(c, "screen", c.Arg(0)) : Overlay();
    for (const std::string& line : UiDriver::ScreenLines(t.canvases)) c.Print(line);
}

void Tap(CommandContext& c) {
    Addressed a = Address(c, "tap");
    GameObject* element = UiDriver::FindClickable(a.target.canvases, a.text, a.n);
    if (!element) c.Fail("nothing that takes clicks shows \"" + a.text + "\"" + Nth(a.n) + Where(a.target));
    std::string error;
    if (!UiDriver::Tap(*element, &error)) c.Fail(error);
}

void Type(CommandContext& c) {
    std::string text;
    Target target;
    // Exactly three words with "on" in the middle mean a board; other input is typed whole into
    // the overlay's field. To type such a phrase literally, quote it: "a on b" in quotes is a
    // single word and takes the other branch.
    if (c.count() == 3 && c.Arg(1) == "on") {
        text = c.Arg(0);
        target = Board(c, "type", c.Arg(2));
    } else {
        if (c.count() < 1) c.Fail("missing TEXT");
        text = c.Rest(0);
        target = Overlay();
    }
    InputField* field = UiDriver::FocusedOrFirstField(target.canvases);
    if (!field) c.Fail("no input field shows" + Where(target));
    UiDriver::Type(*field, text);
}

void Key(CommandContext& c) {
    if (c.count() != 1 && !(c.count() == 3 && c.Arg(1) == "on")) c.Fail("key takes NAME [on BOARD]");
    // Held for this key only, in either order: "Shift+Left", "Ctrl+A", "Ctrl+Shift+End".
    std::string_view name = c.Arg(0);
    bool shift = false, control = false;
    // Strips one prefix per pass until none is left: "Ctrl+Shift+End" loses "Ctrl+", then
    // "Shift+", and "End" goes to KeyFromName.
    for (bool more = true; more;) {
        more = false;
        if (name.starts_with("Shift+")) {
            shift = more = true;
            name.remove_prefix(6);
        } else if (name.starts_with("Ctrl+")) {
            control = more = true;
            name.remove_prefix(5);
        }
    }
    KeyCode key = KeyFromName(name);
    if (key == KeyCode::None) c.Fail("unknown key " + c.Arg(0));
    if (c.count() == 1) {
        UiDriver::PressKey(key, shift, control);
        return;
    }
    Target target = Board(c, "key", c.Arg(2));
    EventSystem* events = EventSystem::Current();
    GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    // With no event system the selection is null and OnTarget is false, so this also guards the
    // use of events below. The key goes to whatever is selected, hence the demand that the
    // selection lies on the named board.
    if (!OnTarget(target, selected)) c.Fail("nothing on " + target.board + " has the keyboard");
    events->SendKey(key, shift, control);
}

void Focus(CommandContext& c) {
    Addressed a = Address(c, "focus");
    InputField* field = UiDriver::FindInputField(a.target.canvases, a.text, a.n);
    if (!field) c.Fail("no input field shows \"" + a.text + "\"" + Nth(a.n) + Where(a.target));
    UiDriver::Focus(*field);
}

// Scrolls the list holding the N-th active text equal to TEXT, shown or scrolled out of sight, so
// that the text's top is at the top of the list's view (or as near as the list scrolls).
void Reveal(CommandContext& c) {
    Addressed a = Address(c, "reveal");
    int seen = 0;
    Text* found = nullptr;
    for (Canvas* canvas : a.target.canvases) {
        for (Text* text : canvas->gameObject().GetComponentsInChildren<Text>(false)) {
            // The counter rises only on a text match, because && tests that first; N therefore
            // counts across all target canvases in their order.
            if (text->plainText() == a.text && ++seen == a.n) {
                found = text;
                break;
            }
        }
        if (found) break;
    }
    if (!found) c.Fail("no text \"" + a.text + "\"" + Nth(a.n) + Where(a.target));
    ScrollRect* scroll = found->gameObject().GetComponentInParent<ScrollRect>();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) c.Fail("\"" + a.text + "\" is in no list");
    Vector3 corners[4];
    static_cast<RectTransform&>(found->transform()).GetWorldCorners(corners);
    float top = content->InverseTransformPoint(corners[0]).y;
    // Takes the highest of the four corners in the content's own space, so the result holds even
    // if the text is rotated or flipped relative to the list.
    for (const Vector3& corner : corners) top = std::max(top, content->InverseTransformPoint(corner).y);
    const float range = content->rect().height - scroll->viewport().rect().height;
    // The content fits in the view, so there is nothing to scroll; leaving here also avoids
    // dividing by zero.
    if (range <= 0) return;
    const float below = content->rect().yMax() - top;
    // Normalized position 1 is the top of the list and 0 the bottom. With content 1000 high and a
    // view of 400, range is 600: a text 150 below the top gives 1 - 0.25 = 0.75, and one 900 below
    // is clamped to 0, the end of the list.
    scroll->SetVerticalNormalizedPosition(1 - std::clamp(below / range, 0.0f, 1.0f));
}

}  // namespace

void SetBoardCanvasLookup(BoardCanvasLookup lookup) { Lookup() = std::move(lookup); }

void RegisterUiCommands(Console& console) {
    console.Register("screen", Screen, "screen [BOARD]");
    console.Register("tap", Tap, "tap TEXT [on BOARD] [N]");
    console.Register("type", Type, "type TEXT [on BOARD]");
    console.Register("key", Key, "key NAME [on BOARD]");
    console.Register("focus", Focus, "focus TEXT [on BOARD] [N]");
    console.Register("reveal", Reveal, "reveal TEXT [on BOARD] [N]");
}

}  // namespace qx::app
