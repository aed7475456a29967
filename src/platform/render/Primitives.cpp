/*
 * Assembles ready-to-draw primitive objects from a mesh filter and a renderer. MakePrimitive
 * builds one detached and owned by the caller; CreatePrimitive passes that object on to
 * GameObject::Attach and returns a plain pointer.
 */
#include "platform/render/Primitives.h"

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform {

namespace {
const char* DefaultName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Cube: return "Cube";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
    }
    // Reached only by a value outside the enumerators listed above.
    return "Primitive";
}
}  // namespace

std::unique_ptr<GameObject> MakePrimitive(PrimitiveType type, const std::string& name) {
    auto go = GameObject::Make(name.empty() ? DefaultName(type) : name);
    go->AddComponent<MeshFilter>(Mesh::GetPrimitive(type));
    // Assigned as shared, so the default material is not copied until material() is called on this
    // renderer.
    go->AddComponent<MeshRenderer>().SetSharedMaterial(Material::Default());
    return go;
}

GameObject* CreatePrimitive(PrimitiveType type, const std::string& name, Transform* parent) {
    return GameObject::Attach(MakePrimitive(type, name), parent);
}

}  // namespace qx::platform
