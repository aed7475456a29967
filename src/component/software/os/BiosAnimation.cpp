/*
 * Types the configured lines into a label as a sequence started each time the component is
 * enabled. The label and the sound source are looked up once, then tested before each use, because
 * either may be destroyed during a wait.
 */
#include "component/software/os/BiosAnimation.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace qx::component::software::os {

using namespace qx::platform;

void BiosAnimation::OnEnable() { StartSequence(Type()); }

Sequence BiosAnimation::Type() {
    text = GetComponent<Text>();
    source = GetComponent<AudioSource>();
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::string line = lines[l];
        // Whole characters, so a label never shows half of one.
        for (std::size_t at = 0; at < line.size();) {
            // Next moves `at` past one whole character: if a two-byte character starts at 3, `at`
            // becomes 5 and the two bytes from 3 are appended together.
            const std::size_t start = at;
            utf8::Next(line, at);
            if (Text* label = text.get()) label->SetText(label->text() + line.substr(start, at - start));
            if (AudioSource* s = source.get(); s && typingSound) s->PlayOneShot(typingSound);
            co_await Wait(showSpeed);
        }
        if (Text* label = text.get()) label->SetText(label->text() + "\n");
        co_await Wait(nextLineInterval);
    }
}

}  // namespace qx::component::software::os
