/*
 * Keeps a shader pointer and a flat list of values, each tagged with an integer id and a kind.
 * Getters go through Find and fall back to a default when nothing is stored; setters go through
 * Slot, which adds the missing entry and raises the version. Tiling and offset share one vector
 * stored under a derived name, and keywords are a separate list of ids drawn from the same name
 * table as the properties.
 */
#include "platform/render/Material.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace qx::platform {

namespace {
const Shader& ShaderNamed(std::string_view name) {
    if (const Shader* s = Shader::Find(name)) return *s;
    Log::Warning("no shader named \"" + std::string(name) + "\"; using the default one");
    return Shader::Default();
}
}  // namespace

// Only the shader's address is kept, so the shader must outlive the material. Storing white here
// is what makes "_Color" read white, since GetColor returns black for an absent entry.
Material::Material(const Shader& shader) : shader_(&shader) { SetColor(ShaderProperty::Color(), Color::white()); }

const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->name = "Default-Material";
        return m;
    }();
    return material;
}

Material::Material(std::string_view shaderName) : Material(ShaderNamed(shaderName)) {}

// The version is not copied: the new material counts from 1 again. Textures are shared with the
// source, because the properties hold shared pointers.
Material::Material(const Material& other)
    : name(other.name),
      shader_(other.shader_),
      properties_(other.properties_),
      keywords_(other.keywords_),
      renderQueue_(other.renderQueue_) {}

Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    name = other.name;
    shader_ = other.shader_;
    properties_ = other.properties_;
    keywords_ = other.keywords_;
    renderQueue_ = other.renderQueue_;
    // Counts on from this material's own version instead of taking the other's, so a holder that
    // remembers the old number sees a change even when both stood at 5.
    ++version_;
    return *this;
}

void Material::SetShader(const Shader& shader) {
    shader_ = &shader;
    ++version_;
}

// Both id and kind must match, so one name can hold a colour and a vector side by side, and a
// value set as one kind is absent when read as another.
const Material::Property* Material::Find(int id, Kind kind) const {
    for (const Property& p : properties_) {
        if (p.id == id && p.kind == kind) return &p;
    }
    return nullptr;
}

// The version rises even if the caller then writes the same value. The returned reference points
// into the vector, so use it before another property is added.
Material::Property& Material::Slot(int id, Kind kind) {
    ++version_;
    for (Property& p : properties_) {
        if (p.id == id && p.kind == kind) return p;
    }
    return properties_.emplace_back(Property{id, kind, {0, 0, 0, 0}, nullptr});
}

Color Material::GetColor(int id) const {
    const Property* p = Find(id, Kind::Color);
    if (!p) return Color::black();
    return {p->value.x, p->value.y, p->value.z, p->value.w};
}

void Material::SetColor(int id, const Color& c) { Slot(id, Kind::Color).value = {c.r, c.g, c.b, c.a}; }

float Material::GetFloat(int id) const {
    const Property* p = Find(id, Kind::Float);
    return p ? p->value.x : 0.0f;
}

void Material::SetFloat(int id, float v) { Slot(id, Kind::Float).value.x = v; }

Vector4 Material::GetVector(int id) const {
    const Property* p = Find(id, Kind::Vector);
    return p ? p->value : Vector4(0, 0, 0, 0);
}

// Tells a stored zero vector from an absent one, which GetVector cannot; out is left untouched
// when the property is absent.
bool Material::TryGetVector(int id, Vector4& out) const {
    const Property* p = Find(id, Kind::Vector);
    if (p) out = p->value;
    return p != nullptr;
}

void Material::SetVector(int id, Vector4 v) { Slot(id, Kind::Vector).value = v; }

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const Property* p = Find(id, Kind::Texture);
    return p ? p->texture : nullptr;
}

const Texture* Material::GetTexturePointer(int id) const {
    const Property* p = Find(id, Kind::Texture);
    return p ? p->texture.get() : nullptr;
}

void Material::SetTexture(int id, std::shared_ptr<Texture> t) { Slot(id, Kind::Texture).texture = std::move(t); }

int Material::ScaleOffsetId(std::string_view property) const {
    std::string key(property);
    key += "_ST";
    return Shader::PropertyToID(key);
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    const Property* p = Find(ScaleOffsetId(property), Kind::Vector);
    return p ? Vector2(p->value.x, p->value.y) : Vector2(1, 1);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    const Property* p = Find(ScaleOffsetId(property), Kind::Vector);
    return p ? Vector2(p->value.z, p->value.w) : Vector2(0, 0);
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    int id = ScaleOffsetId(property);
    // The old vector is copied before Slot can add an entry. Starting from (1, 1, 0, 0) keeps the
    // other half neutral: a first scale of (2, 3) stores (2, 3, 0, 0).
    Vector4 v = Find(id, Kind::Vector) ? Find(id, Kind::Vector)->value : Vector4(1, 1, 0, 0);
    Slot(id, Kind::Vector).value = {scale.x, scale.y, v.z, v.w};
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    int id = ScaleOffsetId(property);
    Vector4 v = Find(id, Kind::Vector) ? Find(id, Kind::Vector)->value : Vector4(1, 1, 0, 0);
    Slot(id, Kind::Vector).value = {v.x, v.y, offset.x, offset.y};
}

// Looks at the values stored in this material, of any kind, and not at what the shader declares.
bool Material::HasProperty(std::string_view property) const {
    int id = Shader::PropertyToID(property);
    return std::any_of(properties_.begin(), properties_.end(), [id](const Property& p) { return p.id == id; });
}

void Material::EnableKeyword(std::string_view keyword) {
    int id = Shader::PropertyToID(keyword);
    // Keeps each keyword in the list once, so DisableKeyword needs to erase just one entry;
    // enabling it again leaves the version alone.
    if (std::find(keywords_.begin(), keywords_.end(), id) != keywords_.end()) return;
    keywords_.push_back(id);
    ++version_;
}

void Material::DisableKeyword(std::string_view keyword) {
    int id = Shader::PropertyToID(keyword);
    auto it = std::find(keywords_.begin(), keywords_.end(), id);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    ++version_;
}

bool Material::IsKeywordEnabled(int id) const { return std::find(keywords_.begin(), keywords_.end(), id) != keywords_.end(); }

std::vector<std::string> Material::shaderKeywords() const {
    std::vector<std::string> out;
    for (int id : keywords_) out.push_back(Shader::PropertyName(id));
    return out;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (this == &other) return;
    properties_ = other.properties_;
    keywords_ = other.keywords_;
    renderQueue_ = other.renderQueue_;
    ++version_;
}

}  // namespace qx::platform
