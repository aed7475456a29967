#pragma once

#include "platform/input/InputState.h"
#include "platform/scene/Engine.h"

namespace qx::platform {

// Turns the queued input into the frame's state at the start of every frame.
class InputModule final : public EngineModule {
public:
    void OnFrameBegin() override;

    InputState& state() { return state_; }
    const InputState& state() const { return state_; }

    // The engine's input module, added on first use. Add it up front (EventSystem::Install does)
    // when the first use could come from inside another module's phase.
    static InputModule& Of(Engine& engine) { return engine.GetOrAddModule<InputModule>(); }

private:
    InputState state_;
};

}  // namespace qx::platform
