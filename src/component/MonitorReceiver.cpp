/*
 * Draws canvases into textures and routes the pointer back to them. Start walks the generations:
 * SetUp gives each canvas its camera, texture and material, then the target gets the material and
 * the canvas's raycaster learns the target. Update casts the pointer into the room and passes the
 * coordinate to the raycaster of the screen it meets.
 */
#include "component/MonitorReceiver.h"

#include "component/MonitorRaycaster.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace qx::component {

using namespace qx::platform;

std::shared_ptr<Material> MonitorReceiver::SetUp(Canvas& canvas) {
    // A second screen for the same canvas gets the material made for the first. This relies on
    // allCanvas and mats growing together, so that index i means the same canvas in both.
    for (std::size_t i = 0; i < allCanvas.size(); ++i) {
        if (allCanvas[i].get() == &canvas) return mats[i];
    }
    GameObject* cameraObject = renderCameraTemplate ? engine().Instantiate(*renderCameraTemplate, &transform())
                                                    : gameObject().CreateChild("Render Camera");
    Camera* camera = cameraObject->GetComponent<Camera>();
    if (!camera) {
        camera = &cameraObject->AddComponent<Camera>();
        // Only the UI layer is drawn, which the canvas is put on below. A camera that came with
        // the template keeps its own settings.
        camera->cullingMask = LayerMask(1u << Layers::kUI);
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0, 1);
        camera->depth = -10;
    }
    camera->targetTexture = RenderTexture::Create(renderSize.x, renderSize.y, 24);
    canvas.gameObject().SetLayer(Layers::kUI);
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(camera);
    // Each canvas needs a material of its own, since its texture is set on it.
    auto material = renderMaterial ? std::make_shared<Material>(*renderMaterial) : Material::Create("Unlit");
    material->SetMainTexture(camera->targetTexture);
    allCanvas.emplace_back(&canvas);
    mats.push_back(material);
    return material;
}

void MonitorReceiver::Start() {
    for (const Generation& g : generations) {
        if (!g.target || !g.canvas) continue;
        auto material = SetUp(*g.canvas);
        if (auto* renderer = g.target->GetComponent<Renderer>()) renderer->SetSharedMaterial(material);
        auto* raycaster = g.canvas->GetComponent<MonitorRaycaster>();
        if (!raycaster) raycaster = &g.canvas->gameObject().AddComponent<MonitorRaycaster>();
        raycaster->AddTarget(*g.target);
        targets.push_back({&g.target->transform(), raycaster});
    }
}

void MonitorReceiver::Update() {
    Vector2 pointer;
    // A touch comes before the mouse; with neither there is no pointer to pass on.
    if (Input::touchCount() > 0) pointer = Input::GetTouch(0).position;
    else if (Input::mousePresent()) pointer = Input::mousePosition();
    else return;
    Vector2 uv;
    GameObject* screen = MonitorRaycaster::CastFromMainCamera(pointer, uv);
    if (!screen) return;
    for (const Monitor& m : targets) {
        if (m.target.get() == &screen->transform() && m.raycaster) {
            m.raycaster->ChangeCoordinate(uv);
            return;
        }
    }
}

}  // namespace qx::component
