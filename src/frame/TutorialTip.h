#pragma once

#include "platform/scene/Component.h"

namespace qx::platform {
class Animator;
class Text;
}  // namespace qx::platform

namespace qx::frame {

// A pop-up that explains, once per room, how to take a part out.
class TutorialTip : public platform::Component {
public:
    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> continueText;
    platform::Ref<platform::Animator> animator;  // bool "Open"
    bool played = false;

    void Awake() override;
    void JumpTip();
    void Continue();
};

}  // namespace qx::frame
