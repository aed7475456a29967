// The soft shadow of one light per camera: the first chosen light that casts shadows. A spot
// light looks along its cone; a point light looks straight down (a ceiling lamp's shadows fall
// on the floor and the furniture, which is what makes a room read); a directional light covers
// a box around the camera.
#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/gl/GlRendererImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform::gl {

namespace {

Matrix4 ViewFrom(Vector3 position, Quaternion rotation) {
    Matrix4 toWorld = glm::mat4_cast(rotation);
    toWorld[3] = Vector4(position, 1.0f);
    return glm::inverse(toWorld);
}

constexpr float kPointShadowAngle = 130.0f;  // degrees of the downward view of a point light
constexpr float kDirectionalReach = 20.0f;   // metres around the camera

}  // namespace

void GlRenderer::Impl::RenderShadowMap(RenderWorld& world, const Camera& camera) {
    shadowLight = -1;
    shadowStrength = 0;
    const Light* light = nullptr;
    for (int i = 0; i < lightCount; ++i) {
        const Light* l = lights[static_cast<std::size_t>(i)];
        if (l->shadows != LightShadows::None && l->shadowStrength > 0) {
            light = l;
            shadowLight = i;
            break;
        }
    }
    if (!light) return;
    shadowStrength = light->shadowStrength;
    const bool followsCamera = light->type == LightType::Directional;
    if (!followsCamera && shadowDrawnFor == light && shadowFrame == frame) return;
    shadowDrawnFor = light;
    shadowFrame = frame;

    const Transform& t = light->transform();
    Matrix4 projection, view;
    switch (light->type) {
        case LightType::Directional: {
            const float r = std::min(camera.farClipPlane, kDirectionalReach);
            const Vector3 centre = cameraPosition + cameraForward * (r * 0.5f);
            view = ViewFrom(centre - t.forward() * (r * 2.0f), t.rotation());
            projection = glm::orthoLH_NO(-r, r, -r, r, 0.05f, r * 4.0f);
            break;
        }
        case LightType::Spot:
            view = ViewFrom(t.position(), t.rotation());
            projection = glm::perspectiveLH_NO(glm::radians(std::clamp(light->spotAngle, 1.0f, 170.0f)), 1.0f, 0.05f,
                                               std::max(light->range, 0.1f));
            break;
        case LightType::Point:
            view = ViewFrom(t.position(), LookRotation(Vec3::down, Vec3::forward));
            projection = glm::perspectiveLH_NO(glm::radians(kPointShadowAngle), 1.0f, 0.05f, std::max(light->range, 0.1f));
            break;
    }
    const Matrix4 lightViewProjection = projection * view;
    shadowMatrix = lightViewProjection;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth.Use();
    // What a directional light's map holds follows the camera; a lamp's is the same for every camera.
    const std::uint32_t mask = static_cast<std::uint32_t>(light->cullingMask) &
                               (followsCamera ? static_cast<std::uint32_t>(camera.cullingMask) : 0xFFFFFFFFu);
    for (Renderer* r : world.renderers()) {
        if (r->kind() != RendererKind::Mesh || r->shadowCastingMode == ShadowCastingMode::Off) continue;
        const int layer = r->gameObject().layer();
        if (layer < 0 || layer > 31 || ((mask >> layer) & 1u) == 0) continue;
        if (!RenderWorld::InFrustum(lightViewProjection, r->bounds())) continue;
        const Mesh* mesh = static_cast<MeshRenderer*>(r)->mesh();
        if (!mesh) continue;
        const GlMesh* gm = resources.Upload(*mesh);
        if (!gm) continue;
        // Blended materials let light through.
        const auto& materials = r->sharedMaterials();
        const Matrix4 mvp = lightViewProjection * r->transform().localToWorldMatrix();
        glUniformMatrix4fv(uDepthMvp, 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(gm->vao);
        for (std::size_t i = 0; i < std::max<std::size_t>(materials.size(), 1); ++i) {
            if (i < materials.size() && materials[i] && materials[i]->renderQueue() >= Shader::kTransparentQueue) continue;
            const auto& range = gm->subMeshes[std::min(i, gm->subMeshes.size() - 1)];
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.first) * 4));
            ++drawCalls;
        }
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace qx::platform::gl
