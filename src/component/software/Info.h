#pragma once

#include <vector>

#include "component/software/App.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class GameObject;
class Text;
}  // namespace qx::platform
namespace qx::component {
class CPU;
}

namespace qx::component::software {

// The computer's configuration: its first processor's description, the memory and drive sizes,
// one row per graphics slot of the board (as many as the window has rows), and the processor's
// temperature, kept current.
class Info : public App {
public:
    static constexpr float kInterval = 0.5f;  // s between temperature readings

    platform::Ref<platform::Text> cpuText, ramText, storageText, cpuTempText;
    std::vector<platform::Ref<platform::GameObject>> gpuInfo;  // the graphics rows
    std::vector<platform::Ref<platform::Text>> gpuTexts;       // the value label of each, taken at the start
    platform::Ref<component::CPU> cpu;

    void Start() override;

private:
    platform::Sequence ShowTemperature();
};

}  // namespace qx::component::software
