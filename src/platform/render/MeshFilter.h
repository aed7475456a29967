#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace qx::platform {

// The mesh a MeshRenderer on the same object draws. As with materials, sharedMesh() may be shared
// (a primitive); mesh() gives this object a copy of its own on first use.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = nullptr;
    }
    std::shared_ptr<Mesh> mesh() {
        if (!mesh_ || owned_ != mesh_.get()) {
            mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
            owned_ = mesh_.get();
        }
        return mesh_;
    }
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = mesh_.get();
    }

private:
    std::shared_ptr<Mesh> mesh_;
    const Mesh* owned_ = nullptr;
};

}  // namespace qx::platform
