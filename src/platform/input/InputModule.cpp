#include "platform/input/InputModule.h"

namespace qx::platform {

void InputModule::OnFrameBegin() {
    // Real time, not game time: taps count up and touches age while the game is paused.
    state_.BeginFrame(Engine::Current().time().realtime);
}

}  // namespace qx::platform
