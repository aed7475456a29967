/*
 * Puts the canvas back into the room in world-space mode, under point when one is set.
 */
#include "component/Monitor.h"

#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace qx::component {

using namespace qx::platform;

void Monitor::ResetCanvas() {
    Canvas* c = canvas.get();
    if (!c) return;
    if (point) c->transform().SetParent(point.get(), false);
    c->SetRenderMode(RenderMode::WorldSpace);
}

}  // namespace qx::component
