/*
 * Keeps a copy of the label's full text and, whenever the component is enabled, replays it from
 * empty in a timed sequence. Awake must read the text first, because Reveal blanks the label.
 */
#include "ui/TextAnimation.h"

#include "platform/scene/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace qx::ui {

using namespace qx::platform;

void TextAnimation::Awake() {
    if (!text) text = GetComponent<Text>();
    if (Text* label = text.get()) oldText = label->text();
}

void TextAnimation::ResetText() {
    if (Text* label = text.get()) oldText = label->text();
}

float TextAnimation::MinimumDelay(const std::string& full) { return utf8::Length(full) > 5 ? 0.02f : 0.03f; }

void TextAnimation::OnEnable() {
    if (text) StartSequence(Reveal(oldText));
}

Sequence TextAnimation::Reveal(std::string full) {
    Text* label = text.get();
    if (!label) co_return;
    label->SetText("");
    const float m = MinimumDelay(full);
    const float delay = Random::Range(m, 2 * m);
    std::string shown;
    for (std::size_t i = 0; i < full.size();) {
        co_await Wait(delay);
        // Moves i past one whole character, so a multi-byte one is not cut in half.
        utf8::Next(full, i);
        shown.assign(full, 0, i);
        // Fetched again after the wait, since the label may have gone meanwhile.
        if (Text* l = text.get()) l->SetText(shown);
        else co_return;
    }
}

}  // namespace qx::ui
