#pragma once

#include "platform/scene/Component.h"

namespace qx::world {

// A glue tube: touching a part that sits in a slot glues it there for good (its slot joint no
// longer breaks); one tube glues one part.
class Glue : public platform::Component {
public:
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    bool used_ = false;
};

}  // namespace qx::world
