#pragma once

#include <vector>

#include "platform/ui/Rect.h"

namespace qx::platform {
class InputField;
class Text;
}  // namespace qx::platform

namespace qx::platform::detail {

// Where the caret of an input field stands, in its label's own space: an upright bar `width`
// wide at the caret's character, as tall as a line of the label's size. Measured with the same
// text measure as the label's layout, so it sits between the characters the layout placed.
Rect CaretRect(const InputField& field, const Text& label, float width);

// The highlight behind the field's selected text: one rectangle per line it covers, a full line
// tall. A line feed inside the selection shows as a sliver at its line's end. Empty when nothing
// is selected.
void SelectionRects(const InputField& field, const Text& label, std::vector<Rect>& out);

// Seconds the caret shows, then hides, in unscaled time.
inline constexpr double kCaretBlinkSeconds = 0.5;
inline bool CaretShows(double unscaledTime) {
    const double phase = unscaledTime / kCaretBlinkSeconds;
    return static_cast<long long>(phase) % 2 == 0;
}

}  // namespace qx::platform::detail
