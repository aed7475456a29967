/*
 * Registers the light with the render world on enable and unregisters it on disable or
 * destruction.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"

namespace qx::platform {

Light::~Light() {
    if (world_) world_->Unregister(*this);
}

void Light::OnEnable() { RenderWorld::Of(engine()).Register(*this); }

void Light::OnDisable() {
    if (world_) world_->Unregister(*this);
}

}  // namespace qx::platform
