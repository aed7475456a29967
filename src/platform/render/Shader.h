#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::platform {

// How the drawing back end treats a material of this shader.
enum class ShaderModel {
    Lit,               // ambient and lights, shadows; "_Color", "_MainTex", "_EMISSION" with "_EmissionColor"
    Unlit,             // "_Color" times "_MainTex", no light
    LitTransparent,    // as Lit, blended by alpha, drawn after the opaque queue
    UnlitTransparent,  // as Unlit, blended by alpha
    Additive,          // unlit, added to what is behind (glows, sparks)
    Wireframe,         // edges in "_LineColor" over a dark face
};

// A named way of drawing. The registry holds the game's few shaders; materials name one.
class Shader {
public:
    Shader(std::string name, ShaderModel model, int renderQueue) : name_(std::move(name)), model_(model), renderQueue_(renderQueue) {}

    const std::string& name() const { return name_; }
    ShaderModel model() const { return model_; }
    int renderQueue() const { return renderQueue_; }
    bool transparent() const { return renderQueue_ >= kTransparentQueue; }

    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    // Null when no shader has that name. "Standard" is the default.
    static const Shader* Find(std::string_view name);
    static const Shader& Default();
    // Adds a shader (or changes one of that name); the pointer stays valid for the process.
    static const Shader& Register(std::string name, ShaderModel model, int renderQueue);
    static std::vector<std::string> Names();

    // The number of a property or keyword name, the same for the whole process; materials and the
    // back end look properties up by it.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

private:
    std::string name_;
    ShaderModel model_;
    int renderQueue_;
};

// Property numbers the engine itself uses.
namespace ShaderProperty {
int Color();          // "_Color"
int MainTex();        // "_MainTex"
int MainTexST();      // "_MainTex_ST": tiling in xy, offset in zw (what SetTextureScale/Offset write)
int EmissionColor();  // "_EmissionColor"
int LineColor();      // "_LineColor"
int Emission();       // the keyword "_EMISSION"
}  // namespace ShaderProperty

}  // namespace qx::platform
