#pragma once

#include "platform/scene/Object.h"
#include "platform/ui/Button.h"

namespace qx::platform {
class Graphic;
}

namespace qx::content {

// A button whose label (or icon) fades with it when it can no longer be pressed, so a disabled
// button reads as one on dark and light screens alike. Everything else is the plain button's.
class ThemedButton final : public platform::Button {
public:
    void SetContent(platform::Graphic* content);

protected:
    void DoStateTransition(SelectionState state, bool instant) override;

private:
    platform::Ref<platform::Graphic> content_;
};

}  // namespace qx::content
