/*
 * On start, takes the display's canvas texture and gives it to the linked light, with the screen's
 * proportions.
 */
#include "component/Projector.h"

#include <algorithm>

#include "component/LightProjector.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace qx::component {

using namespace qx::platform;

void Projector::Start() {
    Display::Start();
    auto texture = TakeCanvas();
    if (!texture) return;
    if (LightProjector* light = projector.get()) {
        // The light's material is copied, so setting the texture doesn't alter the original.
        auto material = light->material ? std::make_shared<Material>(*light->material) : Material::Create("Additive");
        material->SetMainTexture(texture);
        light->aspectRatio = static_cast<float>(screenWidth) / static_cast<float>(std::max(screenHeight, 1));
        light->SetMaterial(std::move(material));
    }
}

}  // namespace qx::component
