/*
 * Gives game code the current engine's input state: writers get a module added when needed,
 * readers fall back to an idle state.
 */
#include "platform/input/Input.h"

#include "platform/input/InputModule.h"

namespace qx::platform {

InputState& Input::state() { return InputModule::Of(Engine::Current()).state(); }

const InputState& Input::current() {
    static const InputState idle;
    Engine* engine = Engine::CurrentOrNull();
    InputModule* module = engine ? engine->GetModule<InputModule>() : nullptr;
    return module ? module->state() : idle;
}

}  // namespace qx::platform
