/*
 * Pairs a canvas with an off-screen camera and the texture that camera draws into, and keeps the
 * pairs in a list searched by canvas address. Creating a display adds an entry and points the
 * canvas at the new camera; removing one takes the entry out and undoes that. Creation begins with
 * removal, so a canvas gets no second entry this way.
 */
#include "component/DisplayManager.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace qx::component {

using namespace qx::platform;

void DisplayManager::Awake() { instance_ = this; }

void DisplayManager::OnDestroy() {
    // Another manager may have taken the pointer in its own Awake; destroying this one must not
    // clear it.
    if (instance_ == this) instance_ = nullptr;
}

std::shared_ptr<RenderTexture> DisplayManager::CreateDisplay(Canvas& canvas, int width, int height) {
    // A repeated call replaces the display and releases the old texture, so users of that texture
    // must switch to the returned one.
    RemoveDisplay(canvas);
    // Sizes below 1 are raised: 0 × 50 gives a 1 × 50 texture.
    auto texture = RenderTexture::Create(std::max(width, 1), std::max(height, 1), 24, RenderTextureFormat::RGB565);
    texture->name = "Display " + canvas.gameObject().name();
    GameObject* go = GameObject::Create("Display Camera");
    go->transform().SetPosition(Vector3(kCameraX, 0, 0));
    Camera& camera = go->AddComponent<Camera>();
    camera.cullingMask = LayerMask(1u << Layers::kUI);
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    camera.targetTexture = texture;
    // Before the room's cameras, which show the picture.
    camera.depth = -10;
    // The camera draws only that layer, and a camera canvas is culled by its root's.
    canvas.gameObject().SetLayer(Layers::kUI);
    camDict.push_back({&canvas, &camera, texture});
    canvas.SetWorldCamera(&camera);
    return texture;
}

const DisplayManager::Display* DisplayManager::Find(const Canvas& canvas) const {
    for (const Display& d : camDict) {
        if (d.canvas.get() == &canvas) return &d;
    }
    return nullptr;
}

void DisplayManager::SetDisplayActive(Canvas& canvas, bool value) {
    if (const Display* d = Find(canvas); d && d->camera) d->camera->SetEnabled(value);
}

void DisplayManager::RemoveDisplay(Canvas& canvas) {
    auto it = std::find_if(camDict.begin(), camDict.end(), [&](const Display& d) { return d.canvas.get() == &canvas; });
    if (it == camDict.end()) return;
    // Moved out before the erase, because the camera and texture are still needed below.
    Display display = std::move(*it);
    camDict.erase(it);
    if (display.texture) display.texture->Release();
    if (Camera* camera = display.camera.get()) {
        // A canvas that has since been given another camera keeps it.
        if (canvas.worldCamera() == camera) canvas.SetWorldCamera(nullptr);
        Destroy(&camera->gameObject());
    }
}

}  // namespace qx::component
