#include "component/Projector.h"

#include <algorithm>

#include "component/DisplayManager.h"
#include "component/LightProjector.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace qx::component {

using namespace qx::platform;

void Projector::Start() {
    Display::Start();
    DisplayManager* manager = DisplayManager::Instance();
    if (!manager) {
        Log::Error("TexturedMonitor required DisplayManager, please add one to the scene!");
        return;
    }
    Canvas* c = canvas.get();
    if (!c) return;
    c->transform().SetParent(nullptr, true);
    ResetCanvas();
    auto texture = manager->CreateDisplay(*c, screenWidth, screenHeight);
    hasDisplay_ = true;
    if (LightProjector* light = projector.get()) {
        auto material = light->material ? std::make_shared<Material>(*light->material) : Material::Create("Additive");
        material->SetMainTexture(texture);
        light->aspectRatio = static_cast<float>(screenWidth) / static_cast<float>(std::max(screenHeight, 1));
        light->SetMaterial(std::move(material));
    }
}

void Projector::ResetCanvas() {
    Canvas* c = canvas.get();
    if (!c) return;
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    if (DisplayManager* manager = DisplayManager::Instance()) {
        if (const auto* d = manager->Find(*c); d && d->camera) c->SetWorldCamera(d->camera.get());
    }
}

void Projector::OnDestroy() {
    Display::OnDestroy();
    if (hasDisplay_ && canvas) {
        if (DisplayManager* manager = DisplayManager::Instance()) manager->RemoveDisplay(*canvas);
    }
}

}  // namespace qx::component
