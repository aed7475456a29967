#pragma once

namespace qx::platform {

class Batch2D;
class Camera;

// Drawing added to the frame by another subsystem (the interface): after a camera's scene, into
// the same target (canvases drawn by that camera, world canvases it sees), and once over the whole
// screen after every camera (overlay canvases, the frame-rate overlay). Passes run in the order
// they were added.
class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual void AfterCamera(Camera& /*camera*/, Batch2D& /*batch*/) {}
    virtual void Overlay(Batch2D& /*batch*/) {}
};

}  // namespace qx::platform
