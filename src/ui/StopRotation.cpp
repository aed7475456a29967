/*
 * Saves the world rotation in Start and writes it back in LateUpdate whenever it has changed.
 */
#include "ui/StopRotation.h"

#include "platform/scene/Transform.h"

namespace qx::ui {

void StopRotation::Start() { old = transform().rotation(); }

void StopRotation::LateUpdate() {
    if (transform().rotation() != old) transform().SetRotation(old);
}

}  // namespace qx::ui
