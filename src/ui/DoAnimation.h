#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Animator;
}

namespace qx::ui {

// Flips one bool of an animator each time it is played (a drawer that opens and closes).
class DoAnimation : public platform::Component {
public:
    platform::Ref<platform::Animator> animator;  // the one on this object unless set
    std::string parameter;
    bool played = false;

    void Play();
    void Awake() override;
};

}  // namespace qx::ui
