#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class Text;
}

namespace qx::ui {

// The typewriter effect: each time the label shows, it empties and its text comes back one
// character at a time, all characters a little apart (one random delay per reveal: 0.02 to 0.04 s
// for texts longer than 5 characters, 0.03 to 0.06 s for shorter ones).
class TextAnimation : public platform::Component {
public:
    platform::Ref<platform::Text> text;
    std::string oldText;  // the full text to reveal

    // Takes the label's current (newly translated) text as the text to reveal.
    void ResetText();
    // The delay between characters is drawn between these (seconds).
    static float MinimumDelay(const std::string& text);

    void Awake() override;
    void OnEnable() override;

private:
    platform::Sequence Reveal(std::string full);
};

}  // namespace qx::ui
