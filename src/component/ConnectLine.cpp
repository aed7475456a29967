/*
 * Keeps a two-point line stretched between two transforms, copying their positions every frame so
 * that it follows them as they move.
 */
#include "component/ConnectLine.h"

#include "platform/render/LineRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::component {

using namespace qx::platform;

void ConnectLine::Update() {
    if (!a || !b) {
        Destroy(&gameObject());
        return;
    }
    if (!line) return;
    // Both indices written below must exist first.
    if (line->positionCount() != 2) line->SetPositionCount(2);
    line->SetPosition(0, a->position());
    line->SetPosition(1, b->position());
}

}  // namespace qx::component
