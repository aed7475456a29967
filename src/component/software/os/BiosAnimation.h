#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class Text;
}  // namespace qx::platform

namespace qx::component::software::os {

// The firmware's start-up text, typed out when its object becomes active: each character of each
// line appended with a click, then a line break and a pause before the next line. It appends to
// whatever the label already shows.
class BiosAnimation : public platform::Component {
public:
    std::vector<std::string> lines;
    std::shared_ptr<platform::AudioClip> typingSound;
    float showSpeed = 0.05f;         // s per character
    float nextLineInterval = 1.0f;   // s after each line
    platform::Ref<platform::Text> text;
    platform::Ref<platform::AudioSource> source;

    void OnEnable() override;

private:
    platform::Sequence Type();
};

}  // namespace qx::component::software::os
