/*
 * Finds the mesh to draw through the MeshFilter on the same object, and derives world bounds from
 * it.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform {

MeshFilter* MeshRenderer::filter() const {
    // The remembered filter is used only while it still belongs to this object; otherwise it is
    // looked up again, and a failed lookup is retried on the next call.
    if (MeshFilter* f = filter_.get(); f && &f->gameObject() == &gameObject()) return f;
    MeshFilter* f = GetComponent<MeshFilter>();
    filter_ = f;
    return f;
}

const Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = filter();
    return f ? f->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    Bounds local = m ? m->bounds() : Bounds();
    return local.Transformed(transform().localToWorldMatrix());
}

}  // namespace qx::platform
