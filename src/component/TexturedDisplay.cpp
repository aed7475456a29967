/*
 * Hands a screen's canvas to the DisplayManager to be drawn into a texture, and withdraws it on
 * destruction. TakeCanvas sets hasDisplay_ after CreateDisplay, and OnDestroy checks that flag so
 * that it removes only a display that was created.
 */
#include "component/TexturedDisplay.h"

#include "component/DisplayManager.h"
#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace qx::component {

using namespace qx::platform;

std::shared_ptr<RenderTexture> TexturedDisplay::TakeCanvas() {
    DisplayManager* manager = DisplayManager::Instance();
    if (!manager) {
        Log::Error("TexturedMonitor required DisplayManager, please add one to the scene!");
        return nullptr;
    }
    Canvas* c = canvas.get();
    if (!c) return nullptr;
    c->transform().SetParent(nullptr, true);
    ResetCanvas();
    auto texture = manager->CreateDisplay(*c, screenWidth, screenHeight);
    hasDisplay_ = true;
    return texture;
}

void TexturedDisplay::ResetCanvas() {
    Canvas* c = canvas.get();
    if (!c) return;
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    if (DisplayManager* manager = DisplayManager::Instance()) {
        // TakeCanvas gets here before it calls CreateDisplay, so the manager may not know the
        // canvas yet; its camera is then left as it is.
        if (const auto* d = manager->Find(*c); d && d->camera) c->SetWorldCamera(d->camera.get());
    }
}

void TexturedDisplay::OnDestroy() {
    Display::OnDestroy();
    if (hasDisplay_ && canvas) {
        if (DisplayManager* manager = DisplayManager::Instance()) manager->RemoveDisplay(*canvas);
    }
}

}  // namespace qx::component
