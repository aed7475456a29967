#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"

namespace qx::platform {

class Camera;
class Light;
class RenderPass;
class Renderer;

// The engine's drawing state: the enabled cameras, lights and renderers, the render settings and
// the passes other subsystems add. In the frame's render phase it hands itself to the current
// back end (RenderBackend), which draws and reports what each camera saw; the visibility notices
// (OnBecameVisible/Invisible) go out after drawing.
class RenderWorld final : public EngineModule {
public:
    static RenderWorld& Of(Engine& engine) { return engine.GetOrAddModule<RenderWorld>(); }
    static RenderWorld& Current() { return Of(Engine::Current()); }

    RenderSettings settings;

    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // The same, by depth (ties in enable order). Valid until the next call.
    const std::vector<Camera*>& SortedCameras();
    const std::vector<Light*>& lights() const { return lights_; }
    // In no particular order.
    const std::vector<Renderer*>& renderers() const { return renderers_; }

    void AddPass(RenderPass& pass);
    void RemovePass(RenderPass& pass);
    const std::vector<RenderPass*>& passes() const { return passes_; }

    // For back ends: the camera being drawn, and what it saw. A frame's visibility is gathered
    // between BeginVisibility and EndVisibility, which sends the notices of changes.
    Camera* currentCamera() const { return currentCamera_; }
    void SetCurrentCamera(Camera* camera) { currentCamera_ = camera; }
    void BeginVisibility();
    void MarkVisible(Renderer& renderer);
    void EndVisibility();
    // Whether a box is at least partly inside a view-projection's frustum.
    static bool InFrustum(const Matrix4& viewProjection, const Bounds& bounds);

    void OnRender() override;

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Light& light);
    void Unregister(Light& light);
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);

private:
    std::vector<Camera*> cameras_;
    std::vector<Camera*> sorted_;
    std::vector<Light*> lights_;
    std::vector<Renderer*> renderers_;
    std::vector<RenderPass*> passes_;
    std::vector<Ref<Renderer>> changed_;
    Camera* currentCamera_ = nullptr;
    std::uint64_t visibilityFrame_ = 0;
};

}  // namespace qx::platform
