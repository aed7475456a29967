#pragma once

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

// Seconds the caret shows, then hides, in unscaled time.
inline constexpr double kCaretBlinkSeconds = 0.5;
inline bool CaretShows(double unscaledTime) {
    const double phase = unscaledTime / kCaretBlinkSeconds;
    return static_cast<long long>(phase) % 2 == 0;
}

}  // namespace qx::platform::detail
