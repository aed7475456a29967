#pragma once

#include "platform/render/Renderer.h"
#include "platform/scene/Object.h"

namespace qx::platform {

class Mesh;
class MeshFilter;

// Draws the mesh of the MeshFilter on its object: sub-mesh i with material i (extra materials
// draw the last sub-mesh again).
class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}

    // The filter's mesh, or none.
    const Mesh* mesh() const;
    Bounds bounds() const override;

private:
    MeshFilter* filter() const;
    mutable Ref<MeshFilter> filter_;
};

}  // namespace qx::platform
