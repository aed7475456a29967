#pragma once

#include "component/software/os/ComputerSystem.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Text;
}

namespace qx::component::software::os {

// A stand-in for the firmware until the system software exists: it shows a test picture on the
// board's screen, and the power button or a fault switch the board off.
class TestSystem : public ComputerSystem {
public:
    static constexpr const char* kTemplate = "Systems/TestSystem";

    platform::Ref<platform::Text> status;  // shows which board runs it

    void PowerClicked() override;
    void Fault() override;
    std::string_view SystemName() const override { return "TestSystem"; }

protected:
    void BootSystem() override;
};

}  // namespace qx::component::software::os
