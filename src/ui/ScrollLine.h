#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Renderer;
}

namespace qx::ui {

// A line whose texture runs along it: the main texture's offset is (time × scrollSpeed, 0).
class ScrollLine : public platform::Component {
public:
    float scrollSpeed = 1;  // texture widths per second
    platform::Ref<platform::Renderer> rend;  // the renderer on this object unless set

    void Awake() override;
    void Update() override;
};

}  // namespace qx::ui
