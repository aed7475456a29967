// Terminal scripts: ".tmn" files from the drives, run line by line by a terminal that belongs to no
// computer (no board to blow up or to beep on, no other computers to reach).
#include <cstdint>
#include <string>

#include "component/software/Terminal.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx;
    static platform::Engine engine;
    platform::GameObject* window = platform::GameObject::Create("Terminal");
    auto& terminal = window->AddComponent<component::software::Terminal>();
    platform::Ref<component::software::Terminal> alive(&terminal);
    terminal.Open(std::string(reinterpret_cast<const char*>(data), size));
    // Scripts may wait for days: a bounded stretch of game time, then the window is closed.
    for (int frame = 0; frame < 40 && alive && terminal.playing; ++frame) engine.Tick(2.5);
    if (alive) terminal.Close();
    engine.Tick(0.02);
    return 0;
}
