/*
 * Builds game objects from JSON descriptions of models. BuildInto handles one node in a fixed
 * order: layer and tag, parts, colliders, body, child nodes by recursion, and the active flag
 * last. The order counts, because parts and children copy the node's layer and colliders are
 * shaped from the finished parts. The small readers treat a missing or null member as absent and
 * return a fallback, while a wrong type throws an error that names the place in the model. Parts
 * that look alike share one cached material. Other builders find named nodes in the result through
 * Child and RendererOf.
 */
#include "content/ModelBuilder.h"

#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <nlohmann/json.hpp>

#include "content/TextureLibrary.h"
#include "platform/codec/DecodeError.h"
#include "platform/codec/Json.h"
#include "platform/core/Bounds.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

namespace qx::content {

using namespace qx::platform;
using Value = nlohmann::ordered_json;

namespace {

// Being noreturn, it lets functions such as LayerOf and ColorOf end in a call to it with no return
// value after it.
[[noreturn]] void Bad(const std::string& where, const std::string& what) { throw DecodeError(where + ": " + what); }

// Gives null for a value that is not an object, a missing key and an explicit null, so "color":
// null means the same as no colour. The pointer leads into the JSON document and is good only as
// long as that document is unchanged.
const Value* Member(const Value& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::string StringOf(const Value& object, const char* key, const std::string& fallback, const std::string& where) {
    const Value* v = Member(object, key);
    if (!v) return fallback;
    if (!v->is_string()) Bad(where, std::string("'") + key + "' is not a text");
    return v->get<std::string>();
}

float NumberOf(const Value& object, const char* key, float fallback, const std::string& where) {
    const Value* v = Member(object, key);
    if (!v) return fallback;
    // Whole numbers pass as well as fractions, so 1 and 1.0 are both accepted. A number in quotes
    // is refused.
    if (!v->is_number()) Bad(where, std::string("'") + key + "' is not a number");
    return v->get<float>();
}

bool BoolOf(const Value& object, const char* key, bool fallback, const std::string& where) {
    const Value* v = Member(object, key);
    if (!v) return fallback;
    // Only true and false pass; 0 and 1 are refused.
    if (!v->is_boolean()) Bad(where, std::string("'") + key + "' is not true or false");
    return v->get<bool>();
}

// [x, y] or [x, y, z]; two numbers leave z at 0.
bool Numbers(const Value& v, float out[3], std::size_t& count) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    // The count is handed back because ScaleFor reads two numbers differently from three. When the
    // result is false, out may be partly filled and must not be used.
    count = v.size();
    out[2] = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

// Names match exactly, in lower case: "Box" is an unknown shape.
PrimitiveType ShapeOf(const std::string& shape, const std::string& where) {
    static const std::map<std::string, PrimitiveType> shapes = {
        {"box", PrimitiveType::Cube},      {"cylinder", PrimitiveType::Cylinder}, {"sphere", PrimitiveType::Sphere},
        {"capsule", PrimitiveType::Capsule}, {"plane", PrimitiveType::Plane},     {"quad", PrimitiveType::Quad},
    };
    auto it = shapes.find(shape);
    if (it == shapes.end()) Bad(where, "unknown shape '" + shape + "'");
    return it->second;
}

// The local scale that gives the primitive mesh the part's size in metres.
Vector3 ScaleFor(PrimitiveType type, const Value& part, const std::string& where) {
    const Value* v = Member(part, "size");
    // Without a size the mesh keeps its own measures, so a cylinder is then 2 m tall and a plane
    // 10 m wide.
    if (!v) return Vec3::one;
    float n[3];
    std::size_t count = 0;
    if (!Numbers(*v, n, count)) Bad(where, "'size' is not a list of two or three numbers");
    switch (type) {
        case PrimitiveType::Cylinder:
        // The height is halved for that reason: [0.2, 1] becomes the scale (0.2, 0.5, 0.2), with
        // the width used again as the depth.
        case PrimitiveType::Capsule: return {n[0], n[1] / 2, count == 3 ? n[2] : n[0]};  // their meshes are 2 m tall
        // The plane's mesh is 10 m on a side, so [2, 3] becomes (0.2, 1, 0.3). Of three numbers
        // the middle one is ignored: [2, 0, 3] gives the same.
        case PrimitiveType::Plane: return count == 2 ? Vector3(n[0] / 10, 1, n[1] / 10) : Vector3(n[0] / 10, 1, n[2] / 10);
        case PrimitiveType::Quad: return {n[0], n[1], 1};
        // With two numbers the depth becomes 1 m, for a sphere as for a box.
        default: return count == 3 ? Vector3(n[0], n[1], n[2]) : Vector3(n[0], n[1], 1);
    }
}

int LayerOf(const Value& v, const std::string& where) {
    // Only JSON integers count as layer numbers: 3 is accepted, while 3.0 falls through to the
    // error at the end.
    if (v.is_number_integer()) {
        int layer = v.get<int>();
        if (layer < 0 || layer >= Layers::kCount) Bad(where, "layer " + std::to_string(layer) + " is out of range");
        return layer;
    }
    if (v.is_string()) {
        int layer = LayerMask::NameToLayer(v.get<std::string>());
        if (layer < 0) Bad(where, "unknown layer '" + v.get<std::string>() + "'");
        return layer;
    }
    Bad(where, "'layer' is neither a number nor a layer name");
}

// A part's mesh vertices and triangles in its node's frame, for convex hulls.
void AppendMesh(const GameObject& part, std::vector<Vector3>& vertices, std::vector<std::uint32_t>& triangles) {
    const auto* filter = part.GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    const Mesh& mesh = *filter->sharedMesh();
    const Transform& t = part.transform();
    // Read from the right, a point is scaled, then turned, then moved. With scale (2, 1, 1), no
    // turn and position (0, 1, 0), the point (0.5, 0.5, 0.5) lands on (1, 1.5, 0.5). Only the
    // part's own pose goes in, so the result is in the node's frame just for direct children of
    // the node.
    const Matrix4 m = glm::translate(Matrix4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(Matrix4(1), t.localScale());
    // Each mesh counts its vertices from 0, so its indices are shifted past those already in the
    // list. After a part with 24 vertices, index 3 of the next part becomes 27. This lets several
    // parts share one hull.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const Vector3& p : mesh.vertices()) vertices.push_back(Vector3(m * Vector4(p, 1)));
    for (std::uint32_t i : mesh.triangles()) triangles.push_back(base + i);
}

// The collider sits on the part itself and is sized for the unscaled mesh, so the part's scale
// stretches it to the size that is drawn.
void AddPartCollider(GameObject& part, PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: part.AddComponent<BoxCollider>(); break;
        case PrimitiveType::Sphere: part.AddComponent<SphereCollider>(); break;
        case PrimitiveType::Capsule: part.AddComponent<CapsuleCollider>(); break;
        case PrimitiveType::Cylinder: {
            // A cylinder has no simple collider in this switch, so it uses the convex hull of its
            // own mesh.
            auto mesh = Mesh::GetPrimitive(type);
            auto& c = part.AddComponent<MeshCollider>();
            c.SetMesh(mesh->vertices(), mesh->triangles());
            c.SetConvex(true);
            break;
        }
        case PrimitiveType::Plane:
        case PrimitiveType::Quad: {
            // Flat shapes collide as a thin slab.
            auto& c = part.AddComponent<BoxCollider>();
            if (type == PrimitiveType::Plane) {
                // The slab spans y from -0.02 to 0, so its top lies level with the visible surface
                // and things rest on it without a gap. ScaleFor leaves the plane's y scale at 1,
                // which keeps the slab 2 cm thick.
                c.SetSize({10, 0.02f, 10});
                c.SetCenter({0, -0.01f, 0});
            } else {
                // Here the slab spans z from 0 to 0.02, with one face on the quad. The z scale of
                // a quad is 1 too, so the thickness holds.
                c.SetSize({1, 1, 0.02f});
                c.SetCenter({0, 0, 0.01f});
            }
            break;
        }
    }
}

// The returned pointers are in list order and point to children that the node owns; they are for
// BuildColliders and must not outlive the node.
std::vector<GameObject*> BuildParts(GameObject& node, const Value& model, const std::string& where, bool collide) {
    std::vector<GameObject*> parts;
    const Value* list = Member(model, "parts");
    if (!list) return parts;
    if (!list->is_array()) Bad(where, "'parts' is not a list");
    int index = 0;
    for (const Value& p : *list) {
        // Counts named parts too, from 1: if only the third part has no name, it is called "Part
        // 3".
        ++index;
        const std::string name = StringOf(p, "name", "Part " + std::to_string(index), where);
        const std::string at = where + " part '" + name + "'";
        const PrimitiveType type = ShapeOf(StringOf(p, "shape", "box", at), at);
        GameObject* part = node.AddChild(MakePrimitive(type, name));
        // Copied once, here, so the node's layer has to be set before its parts are built.
        part->SetLayer(node.layer());
        Transform& t = part->transform();
        t.SetLocalPosition(ModelBuilder::Vec3(p, "pos", Vec3::zero, at));
        t.SetLocalRotation(ModelBuilder::Rotation(p, "rot", at));
        t.SetLocalScale(ScaleFor(type, p, at));
        auto* renderer = part->GetComponent<MeshRenderer>();
        renderer->SetSharedMaterial(ModelBuilder::MaterialOf(p, at));
        if (!BoolOf(p, "shadows", true, at)) renderer->shadowCastingMode = ShadowCastingMode::Off;
        // A part's own "collide": false leaves it out, but this is read only when the model's
        // colliders are "parts".
        if (collide && BoolOf(p, "collide", true, at)) AddPartCollider(*part, type);
        parts.push_back(part);
    }
    return parts;
}

// Handles "bounds" and the explicit list. BuildInto deals with "parts" itself and does not come
// here for it.
void BuildColliders(GameObject& node, const Value& desc, const std::vector<GameObject*>& parts, const std::string& where) {
    if (desc.is_string()) {
        if (desc.get<std::string>() != "bounds") Bad(where, "'colliders' is a list, \"parts\" or \"bounds\"");
        Bounds box;
        bool any = false;
        // Goes through the placed vertices and not the parts' positions, so turned and scaled
        // parts are enclosed in full by one box square to the node.
        for (GameObject* part : parts) {
            std::vector<Vector3> vertices;
            std::vector<std::uint32_t> ignored;
            AppendMesh(*part, vertices, ignored);
            for (const Vector3& v : vertices) {
                // The first vertex starts the box at zero size. Growing a default box instead
                // could take in space that no part reaches.
                if (!any) box = Bounds(v, Vec3::zero);
                else box.Encapsulate(v);
                any = true;
            }
        }
        // With nothing drawn there is no box to make, and the node is left without a collider and
        // without an error.
        if (!any) return;
        auto& c = node.AddComponent<BoxCollider>();
        c.SetCenter(box.center);
        c.SetSize(box.size());
        return;
    }
    if (!desc.is_array()) Bad(where, "'colliders' is a list, \"parts\" or \"bounds\"");
    for (const Value& c : desc) {
        const std::string type = StringOf(c, "type", "box", where);
        const std::string at = where + " " + type + " collider";
        const bool trigger = BoolOf(c, "trigger", false, at);
        const Vector3 center = ModelBuilder::Vec3(c, "center", Vec3::zero, at);
        // Each branch that does not throw sets this, so the trigger flag can be applied in one
        // place after them.
        Collider* made = nullptr;
        if (type == "box") {
            GameObject* host = &node;
            Vector3 boxCenter = center;
            if (Member(c, "rot")) {
                // A box is square to its object: a turned one gets an object of its own.
                host = node.CreateChild("Collider");
                host->SetLayer(node.layer());
                host->transform().SetLocalPosition(center);
                host->transform().SetLocalRotation(ModelBuilder::Rotation(c, "rot", at));
                // The centre has already become the new object's position. Keeping it here as well
                // would move the box twice: a centre of (0, 1, 0) would end up about 2 m away.
                boxCenter = Vec3::zero;
            }
            auto& box = host->AddComponent<BoxCollider>();
            box.SetCenter(boxCenter);
            box.SetSize(ModelBuilder::Vec3(c, "size", Vec3::one, at));
            made = &box;
        } else if (type == "sphere") {
            auto& sphere = node.AddComponent<SphereCollider>();
            sphere.SetCenter(center);
            sphere.SetRadius(NumberOf(c, "radius", 0.5f, at));
            made = &sphere;
        } else if (type == "capsule") {
            auto& capsule = node.AddComponent<CapsuleCollider>();
            capsule.SetCenter(center);
            capsule.SetRadius(NumberOf(c, "radius", 0.5f, at));
            capsule.SetHeight(NumberOf(c, "height", 2.0f, at));
            const std::string axis = StringOf(c, "direction", "y", at);
            // "y" sets nothing and leaves the collider's own direction in place; other letters are
            // refused.
            if (axis == "x") capsule.SetDirection(CapsuleCollider::Direction::X);
            else if (axis == "z") capsule.SetDirection(CapsuleCollider::Direction::Z);
            else if (axis != "y") Bad(at, "'direction' is x, y or z");
            made = &capsule;
        } else if (type == "mesh") {
            std::vector<Vector3> vertices;
            std::vector<std::uint32_t> triangles;
            const Value* of = Member(c, "of");
            for (GameObject* part : parts) {
                // Without "of" all parts of the node go into the mesh. With it, only those whose
                // names are listed do.
                bool wanted = !of;
                if (of) {
                    if (!of->is_array()) Bad(at, "'of' is not a list of part names");
                    for (const Value& n : *of) wanted = wanted || (n.is_string() && n.get<std::string>() == part->name());
                }
                if (wanted) AppendMesh(*part, vertices, triangles);
            }
            // Also reached when none of the names in "of" fits a part. Unlike "bounds", a mesh
            // that was asked for and has no vertices is an error.
            if (vertices.empty()) Bad(at, "no parts to make the mesh from");
            auto& mesh = node.AddComponent<MeshCollider>();
            // The lists are moved into the collider and are empty afterwards, so the check on them
            // has to come first.
            mesh.SetMesh(std::move(vertices), std::move(triangles));
            mesh.SetConvex(BoolOf(c, "convex", true, at));
            made = &mesh;
        } else {
            Bad(at, "unknown collider type");
        }
        if (trigger) made->SetIsTrigger(true);
    }
}

// An empty object is enough for a body: it gets mass 1, no drag, an angular drag of 0.05 and
// gravity. Leaving "body" out altogether gives no Rigidbody.
void BuildBody(GameObject& node, const Value& body, const std::string& where) {
    if (!body.is_object()) Bad(where, "'body' is not an object");
    auto& rb = node.AddComponent<Rigidbody>();
    rb.SetMass(NumberOf(body, "mass", 1, where));
    rb.SetDrag(NumberOf(body, "drag", 0, where));
    rb.SetAngularDrag(NumberOf(body, "angularDrag", 0.05f, where));
    rb.SetIsKinematic(BoolOf(body, "kinematic", false, where));
    rb.SetUseGravity(BoolOf(body, "gravity", true, where));
    if (BoolOf(body, "freezeRotation", false, where)) rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
}

// A colour as text, for the key of the material cache.
std::string KeyOf(const Color& c) {
    // Four decimals keep neighbouring 8-bit colours apart, since one step is 1/255, about 0.0039.
    // Channels from 0 to 1 take 4 * 6 + 3 = 27 characters, well within the buffer.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.4f,%.4f,%.4f,%.4f", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace

Vector3 ModelBuilder::Vec3(const Value& object, const char* key, Vector3 fallback, const std::string& where) {
    const Value* v = Member(object, key);
    if (!v) return fallback;
    float n[3];
    std::size_t count = 0;
    if (!Numbers(*v, n, count)) Bad(where, std::string("'") + key + "' is not a list of two or three numbers");
    // Two numbers give z = 0 even when the fallback has another z: the fallback is used whole or
    // not at all.
    return {n[0], n[1], n[2]};
}

namespace {

// Json's readers throw without saying which model: the message gains its place.
template <class F>
auto Named(const std::string& where, F read) {
    try {
        return read();
    } catch (const DecodeError& e) {
        // A new error is thrown because the text of the old one cannot be extended. Exceptions of
        // other types pass through unchanged.
        throw DecodeError(where + ": " + e.what());
    }
}

}  // namespace

// This and the next two are for builders that read their own fields. They go through Json's
// readers, so null and wrong types are judged there and not by Member.
float ModelBuilder::Float(const Value& object, const char* key, float fallback, const std::string& where) {
    return Named(where, [&] { return Json::GetFloat(object, key, fallback); });
}

int ModelBuilder::Int(const Value& object, const char* key, int fallback, const std::string& where) {
    return Named(where, [&] { return Json::GetInt(object, key, fallback); });
}

std::string ModelBuilder::String(const Value& object, const char* key, const std::string& fallback, const std::string& where) {
    return Named(where, [&] { return Json::GetString(object, key, fallback); });
}

Quaternion ModelBuilder::Rotation(const Value& object, const char* key, const std::string& where) {
    // Without the key the angles are zero, which is no turn.
    return Euler(Vec3(object, key, Vec3::zero, where));
}

Color ModelBuilder::ColorOf(const Value& v, const std::string& where) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Reads two hex digits as one channel: in "#ff8000" the pair at 1 is 15 * 16 + 15 = 255
        // and gives 1, and the pair at 3 is 128 and gives about 0.502.
        auto hex = [&](std::size_t at) -> float {
            unsigned value = 0;
            for (std::size_t i = at; i < at + 2; ++i) {
                const char c = s[i];
                const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (digit < 0) Bad(where, "bad colour '" + s + "'");
                value = value * 16 + static_cast<unsigned>(digit);
            }
            return static_cast<float>(value) / 255.0f;
        };
        // The length is tested before hex is called, which keeps its reads within the text.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Bad(where, "a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Numbers in a list are taken as they are, neither divided by 255 nor clamped, so full red
        // is [1, 0, 0]. Three numbers leave the alpha at 1.
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) Bad(where, "a colour's parts are numbers");
            c[i] = v[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    Bad(where, "a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
}

std::shared_ptr<Material> ModelBuilder::MaterialOf(const Value& part, const std::string& where) {
    const Value* colorValue = Member(part, "color");
    const Color color = colorValue ? ColorOf(*colorValue, where) : Color::white();
    const Value* emissionValue = Member(part, "emission");
    const Color emission = emissionValue ? ColorOf(*emissionValue, where) : Color::black();
    const std::string texture = StringOf(part, "texture", "", where);
    const Vector3 tiling = Vec3(part, "tiling", Vector3(1, 1, 0), where);
    const float smoothness = NumberOf(part, "smoothness", 0, where);
    const float metallic = NumberOf(part, "metallic", 0, where);
    // A colour with alpha below 1 picks the transparent shader by itself: "#ffffff80" has an alpha
    // of about 0.502. A "shader" in the data overrides this.
    std::string shader = StringOf(part, "shader", color.a < 1 ? "Transparent" : "Standard", where);
    if (shader != "Standard" && shader != "Unlit" && shader != "Transparent") Bad(where, "unknown shader '" + shader + "'");
    // Checked before the cache is asked, so a mistyped texture name fails while the model is being
    // built and the message names the part.
    if (!texture.empty() && !TextureLibrary::Has(texture)) Bad(where, "no generated texture named '" + texture + "'");

    // One material per look: the key holds everything that makes it.
    const std::string key = shader + "|" + KeyOf(color) + "|" + KeyOf(emission) + "|" + texture + "|" + std::to_string(tiling.x) +
                            "," + std::to_string(tiling.y) + "|" + std::to_string(smoothness) + "|" + std::to_string(metallic);
    // Lives until the program ends and keeps its materials alive. Parts of different models get
    // the same object, so changing a returned material changes them all. A new property that
    // affects the look has to go into the key as well.
    static std::map<std::string, std::shared_ptr<Material>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto m = Material::Create(shader);
    m->SetColor(color);
    // Zero is not written, so the shader's own default stays.
    if (smoothness > 0) m->SetFloat("_Glossiness", smoothness);
    if (metallic > 0) m->SetFloat("_Metallic", metallic);
    if (emissionValue) {
        m->SetColor("_EmissionColor", emission);
        m->EnableKeyword("_EMISSION");
    }
    if (!texture.empty()) {
        m->SetMainTexture(TextureLibrary::Get(texture));
        // Only x and y of the tiling are used, and only when there is a texture.
        m->SetTextureScale("_MainTex", {tiling.x, tiling.y});
    }
    cache.emplace(key, m);
    return m;
}

void ModelBuilder::BuildInto(GameObject& node, const Value& model, const std::string& where) {
    if (!model.is_object()) Bad(where, "a model is not an object");
    // Comes first because parts, turned colliders and children copy the layer from the node.
    if (const Value* layer = Member(model, "layer")) node.SetLayer(LayerOf(*layer, where));
    if (const Value* tag = Member(model, "tag")) {
        if (!tag->is_string()) Bad(where, "'tag' is not a text");
        node.SetTag(tag->get<std::string>());
    }
    const Value* colliders = Member(model, "colliders");
    // In this mode each part gets its collider while it is being built, and BuildColliders is
    // skipped.
    const bool partColliders = colliders && colliders->is_string() && colliders->get<std::string>() == "parts";
    std::vector<GameObject*> parts = BuildParts(node, model, where, partColliders);
    if (colliders && !partColliders) BuildColliders(node, *colliders, parts, where);
    if (const Value* body = Member(model, "body")) BuildBody(node, *body, where);
    if (const Value* children = Member(model, "children")) {
        if (!children->is_array()) Bad(where, "'children' is not a list");
        for (const Value& c : *children) {
            const std::string name = StringOf(c, "name", "Child", where);
            GameObject* child = node.CreateChild(name);
            child->SetLayer(node.layer());
            // Name and pose are read here, by the parent. BuildInto does not look at them, so
            // "pos" or "rot" on the outermost model has no effect.
            child->transform().SetLocalPosition(Vec3(c, "pos", Vec3::zero, where + " child '" + name + "'"));
            child->transform().SetLocalRotation(Rotation(c, "rot", where + " child '" + name + "'"));
            // The place grows with each level, as in "desk child 'Drawer' part 'Knob'", so an
            // error deep down can be found. The child may set a layer of its own, which replaces
            // the one copied from the parent.
            BuildInto(*child, c, where + " child '" + name + "'");
        }
    }
    if (!BoolOf(model, "active", true, where)) node.SetActive(false);
}

std::unique_ptr<GameObject> ModelBuilder::Build(const Value& model, const std::string& name, const std::string& where) {
    // The object is owned from the start, so an error halfway through frees what was built so far.
    auto go = GameObject::Make(name);
    BuildInto(*go, model, where);
    return go;
}

namespace {
GameObject* FindDeep(GameObject& root, std::string_view name) {
    // Direct children are compared before going deeper, so a near match wins over one further
    // down. After that the branches are searched one by one: a deep match in the first branch is
    // found before a shallower one in the second. The root itself is not compared.
    for (const auto& child : root.children()) {
        if (child->name() == name) return child.get();
    }
    for (const auto& child : root.children()) {
        if (GameObject* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject& ModelBuilder::Child(GameObject& root, std::string_view name, const std::string& where) {
    // A name with a slash is a path from the root, which helps when two nodes share a name. A
    // plain name is searched at any depth.
    GameObject* found = name.find('/') != std::string_view::npos ? root.Find(name) : FindDeep(root, name);
    if (!found) Bad(where, "no part or child named '" + std::string(name) + "'");
    return *found;
}

Renderer& ModelBuilder::RendererOf(GameObject& root, std::string_view name, const std::string& where) {
    GameObject& go = Child(root, name, where);
    // The renderer has to be on the named node itself; one on a node below it does not count.
    auto* r = go.GetComponent<Renderer>();
    if (!r) Bad(where, "'" + std::string(name) + "' draws nothing");
    return *r;
}

}  // namespace qx::content
