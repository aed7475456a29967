#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::component {

class Hardware;

// A field (the trigger volume on its object) that powers the parts inside it without a board,
// through their counting power input.
class Generator : public platform::Component {
public:
    std::vector<platform::Ref<Hardware>> hardwares;  // fed now; a part with two volumes inside is listed twice

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    platform::Sequence Rescan();
};

}  // namespace qx::component
