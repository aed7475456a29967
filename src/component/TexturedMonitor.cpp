/*
 * Puts the canvas's texture on the monitor's panel and switches the display with the panel's
 * visibility. Start builds the material and makes sure the canvas has a raycaster aimed at the
 * panel. LateUpdate compares visibility with cameraOn_ and calls the manager only on a change,
 * while Damage switches the display off at once.
 */
#include "component/TexturedMonitor.h"

#include "component/DisplayManager.h"
#include "component/MonitorRaycaster.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace qx::component {

using namespace qx::platform;

void TexturedMonitor::Start() {
    Display::Start();
    // A monitor that is already broken registers no display here, so hasDisplay_ stays false and
    // LateUpdate returns early.
    if (Damaged()) return;
    auto texture = TakeCanvas();
    if (!texture) return;
    // Not null here, since TakeCanvas gives no texture without a canvas.
    Canvas* c = canvas.get();
    if (Renderer* r = screenRenderer.get()) {
        auto material = screenMaterial ? std::make_shared<Material>(*screenMaterial) : Material::Create("Unlit");
        material->SetMainTexture(texture);
        r->SetMaterial(material);
        auto* raycaster = c->GetComponent<MonitorRaycaster>();
        if (!raycaster) raycaster = &c->gameObject().AddComponent<MonitorRaycaster>();
        raycaster->AddTarget(r->gameObject());
    }
}

void TexturedMonitor::LateUpdate() {
    if (!hasDisplay_ || !screenRenderer || !canvas) return;
    const bool seen = screenRenderer->isVisible() && !Damaged();
    if (seen == cameraOn_) return;
    cameraOn_ = seen;
    if (DisplayManager* manager = DisplayManager::Instance()) manager->SetDisplayActive(*canvas, seen);
}

void TexturedMonitor::Damage() {
    Display::Damage();
    if (hasDisplay_ && canvas) {
        if (DisplayManager* manager = DisplayManager::Instance()) manager->SetDisplayActive(*canvas, false);
        cameraOn_ = false;
    }
}

}  // namespace qx::component
