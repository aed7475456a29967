#pragma once

#include "platform/scene/Component.h"

namespace qx::platform {
class Template;
}

namespace qx::world {

// Goes off at the first knock hard enough: its explosion takes its place.
class Bomb : public platform::Component {
public:
    const platform::Template* explode = nullptr;
    float threshold = 10;  // collision impulse, newton-seconds
    bool played = false;

    void OnCollisionEnter(const platform::Collision& collision) override;
    virtual void Explode();
};

// A bomb that first clears away the boxes near it.
class BoxRemovalBomb : public Bomb {
public:
    float range = 10;

    void Explode() override;
};

}  // namespace qx::world
