/*
 * Fades a button's content to 40% opacity while it is disabled, alongside the background's own
 * transition.
 */
#include "content/ui/ThemedButton.h"

#include "platform/ui/Graphic.h"

namespace qx::content {
namespace {
constexpr float kDisabledContentAlpha = 0.4f;
}

void ThemedButton::SetContent(platform::Graphic* content) {
    content_ = content;
    // Applies the current state at once, so content given to a disabled button starts out faded.
    EvaluateAndTransition(true);
}

void ThemedButton::DoStateTransition(SelectionState state, bool instant) {
    Button::DoStateTransition(state, instant);
    if (platform::Graphic* g = content_.get()) {
        g->CrossFadeAlpha(state == SelectionState::Disabled ? kDisabledContentAlpha : 1.0f, instant ? 0.0f : colors.fadeDuration, true);
    }
}

}  // namespace qx::content
