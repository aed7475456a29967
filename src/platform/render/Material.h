#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace qx::platform {

// A shader and its named properties: colours ("_Color", "_EmissionColor", "_LineColor"), textures
// ("_MainTex"), floats, vectors, and keywords ("_EMISSION"). Shared by every renderer that holds
// it; a renderer's material() makes a copy of its own on first use. Copying copies every property.
class Material {
public:
    explicit Material(const Shader& shader = Shader::Default());
    // An unknown shader name falls back to the default shader (and logs).
    explicit Material(std::string_view shaderName);
    Material(const Material& other);
    Material& operator=(const Material& other);
    static std::shared_ptr<Material> Create(std::string_view shaderName = "Standard") {
        return std::make_shared<Material>(shaderName);
    }

    // The shared material of renderers that were given none: white, lit.
    static const std::shared_ptr<Material>& Default();

    std::string name;

    const Shader& shader() const { return *shader_; }
    void SetShader(const Shader& shader);

    // Absent colours read as opaque black, except "_Color" which every material starts white.
    Color GetColor(std::string_view property) const { return GetColor(Shader::PropertyToID(property)); }
    Color GetColor(int id) const;
    void SetColor(std::string_view property, const Color& c) { SetColor(Shader::PropertyToID(property), c); }
    void SetColor(int id, const Color& c);
    Color color() const { return GetColor(ShaderProperty::Color()); }
    void SetColor(const Color& c) { SetColor(ShaderProperty::Color(), c); }

    // Absent floats and vectors read as zero.
    float GetFloat(std::string_view property) const { return GetFloat(Shader::PropertyToID(property)); }
    float GetFloat(int id) const;
    void SetFloat(std::string_view property, float v) { SetFloat(Shader::PropertyToID(property), v); }
    void SetFloat(int id, float v);
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetInt(std::string_view property, int v) { SetFloat(property, static_cast<float>(v)); }
    Vector4 GetVector(std::string_view property) const { return GetVector(Shader::PropertyToID(property)); }
    Vector4 GetVector(int id) const;
    bool TryGetVector(int id, Vector4& out) const;
    void SetVector(std::string_view property, Vector4 v) { SetVector(Shader::PropertyToID(property), v); }
    void SetVector(int id, Vector4 v);

    std::shared_ptr<Texture> GetTexture(std::string_view property) const { return GetTexture(Shader::PropertyToID(property)); }
    std::shared_ptr<Texture> GetTexture(int id) const;
    const Texture* GetTexturePointer(int id) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> t) { SetTexture(Shader::PropertyToID(property), std::move(t)); }
    void SetTexture(int id, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(ShaderProperty::MainTex()); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(ShaderProperty::MainTex(), std::move(t)); }
    // Tiling and offset of a texture property (default scale 1, offset 0).
    Vector2 GetTextureScale(std::string_view property) const;
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    void SetTextureOffset(std::string_view property, Vector2 offset);

    bool HasProperty(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return IsKeywordEnabled(Shader::PropertyToID(keyword)); }
    bool IsKeywordEnabled(int id) const;
    std::vector<std::string> shaderKeywords() const;

    // The shader's queue unless set (values of 3000 and up are drawn blended, back to front).
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    // Takes every property and keyword of other, keeping this material's shader and name.
    void CopyPropertiesFromMaterial(const Material& other);

    // Counts every change, for caches.
    std::uint64_t version() const { return version_; }

private:
    enum class Kind : std::uint8_t { Color, Float, Vector, Texture };
    struct Property {
        int id;
        Kind kind;
        Vector4 value{0, 0, 0, 0};  // colour (rgba), vector, or float in x
        std::shared_ptr<Texture> texture;
    };
    const Property* Find(int id, Kind kind) const;
    Property& Slot(int id, Kind kind);
    int ScaleOffsetId(std::string_view property) const;

    const Shader* shader_;
    std::vector<Property> properties_;
    std::vector<int> keywords_;
    int renderQueue_ = -1;
    std::uint64_t version_ = 1;
};

}  // namespace qx::platform
