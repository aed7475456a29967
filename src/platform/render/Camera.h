#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"

namespace qx::platform {

class RenderTexture;
class RenderWorld;
class Shader;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Draws the layers of its culling mask as seen from its object, into its target texture or the
// screen, cameras of lower depth first. The camera looks along its object's forward (+Z), with
// +Y up. Screen points are pixels from the bottom-left corner of the camera's target; viewport
// points run from 0 to 1 over the camera's rect; the z of both is the distance in front of the
// camera in world units.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, world units
    // Bit n draws layer n.
    LayerMask cullingMask = LayerMask::kEverything;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    std::shared_ptr<RenderTexture> targetTexture;
    float depth = 0.0f;
    // The part of the target drawn into: x, y, width, height from 0 to 1.
    Vector4 rect{0, 0, 1, 1};

    // Draws every renderer as if its material had this shader (null: as they are).
    void SetReplacementShader(const Shader* shader) { replacementShader_ = shader; }
    void ResetReplacementShader() { replacementShader_ = nullptr; }
    const Shader* replacementShader() const { return replacementShader_; }

    // The first enabled camera tagged "MainCamera", or none.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    // The camera being drawn (none outside drawing).
    static Camera* current();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // The target's size: the target texture's, or the screen's.
    int targetWidth() const;
    int targetHeight() const;

    // World to the camera's own space (x right, y up, z forward), without scale.
    Matrix4 worldToCameraMatrix() const;
    // Camera space to clip space (depth −1 near to 1 far).
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Draws this camera now into its target (also when disabled).
    void Render();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    friend class RenderWorld;
    // A point of the viewport at this distance in front, in the camera's own space.
    Vector3 ViewportToCameraSpace(Vector3 viewport) const;

    const Shader* replacementShader_ = nullptr;
    RenderWorld* world_ = nullptr;
};

}  // namespace qx::platform
