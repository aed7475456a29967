#pragma once

#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace qx::platform {

class GameObject;
class Transform;

// A live object drawing a primitive shape (a MeshFilter with the shared mesh and a MeshRenderer
// with the default material). Colliders are the physics layer's business.
GameObject* CreatePrimitive(PrimitiveType type, const std::string& name = "", Transform* parent = nullptr);
// The same, detached (for template builders).
std::unique_ptr<GameObject> MakePrimitive(PrimitiveType type, const std::string& name = "");

}  // namespace qx::platform
