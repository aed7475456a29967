#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace qx::platform {
class GameObject;
class Material;
class Renderer;
}  // namespace qx::platform

namespace qx::content {

// Builds an object's looks and physics from model data (a catalogue entry, a room fixture):
//
//   "parts":     [{"name", "shape": box|cylinder|sphere|capsule|plane|quad, "size": [x,y,z] metres
//                  (the shape's whole extent; a quad [w,h]), "pos", "rot" (Euler degrees),
//                  "color": "#rrggbb[aa]" or [r,g,b,a], "smoothness", "metallic" (0 to 1),
//                  "emission": colour, "texture": a TextureLibrary name, "tiling": [u,v],
//                  "shader": Standard|Unlit|Transparent, "shadows": bool, "collide": bool}]
//   "colliders": [{"type": box|sphere|capsule|mesh, "center", "size", "rot" (box), "radius",
//                  "height", "direction": x|y|z, "trigger", "of": [part names] (mesh: the convex
//                  hull of those parts, all parts when absent)}]
//                or "parts" (each part collides as its shape, unless "collide": false)
//                or "bounds" (one box around every part)
//   "body":      {"mass" kg, "drag", "angularDrag", "kinematic", "gravity", "freezeRotation"}
//   "tag", "layer" (number or layer name), "active"
//   "children":  [{"name", "pos", "rot", and any of the above}] — named children that later
//                kinds find with Child() to add slots, screens and behaviours.
//
// Parts become child objects (named by "name", else "Part N") with a mesh and a material;
// materials with the same look are shared. Bad data throws qx::platform::DecodeError naming the
// model (`where`) and the field.
class ModelBuilder {
public:
    static std::unique_ptr<platform::GameObject> Build(const nlohmann::ordered_json& model, const std::string& name,
                                                       const std::string& where);
    // Adds parts, colliders, body, tag, layer and children to an existing object.
    static void BuildInto(platform::GameObject& node, const nlohmann::ordered_json& model, const std::string& where);

    // The shared material of a part's look.
    static std::shared_ptr<platform::Material> MaterialOf(const nlohmann::ordered_json& part, const std::string& where);

    // A descendant by name (depth first) or "a/b" path; throws DecodeError naming the model.
    static platform::GameObject& Child(platform::GameObject& root, std::string_view name, const std::string& where);
    // The renderer on that descendant.
    static platform::Renderer& RendererOf(platform::GameObject& root, std::string_view name, const std::string& where);

    // Field readers shared by the kinds: a missing member gives the fallback; a member of the
    // wrong form throws DecodeError naming `where` and the key.
    static platform::Vector3 Vec3(const nlohmann::ordered_json& object, const char* key, platform::Vector3 fallback,
                                  const std::string& where);
    static float Float(const nlohmann::ordered_json& object, const char* key, float fallback, const std::string& where);
    static int Int(const nlohmann::ordered_json& object, const char* key, int fallback, const std::string& where);
    static std::string String(const nlohmann::ordered_json& object, const char* key, const std::string& fallback,
                              const std::string& where);
    static platform::Color ColorOf(const nlohmann::ordered_json& value, const std::string& where);
    static platform::Quaternion Rotation(const nlohmann::ordered_json& object, const char* key, const std::string& where);
};

}  // namespace qx::content
