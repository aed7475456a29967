/*
 * Keeps two process-wide tables: the named shaders, and the numbers handed out for property and
 * keyword names. Both are function-local statics built on first use, so code running during static
 * initialisation can already call in. Shaders are found by walking the list; property names go
 * through a hash map one way and an index the other. Entries are added or changed in place and not
 * removed, so references and numbers handed out earlier keep working.
 */
#include "platform/render/Shader.h"

#include <deque>
#include <memory>
#include <unordered_map>

namespace qx::platform {

namespace {

struct Registry {
    std::deque<Shader> shaders;  // a deque never moves what it holds
    Registry() {
        shaders.emplace_back("Standard", ShaderModel::Lit, Shader::kGeometryQueue);
        shaders.emplace_back("Transparent", ShaderModel::LitTransparent, Shader::kTransparentQueue);
        shaders.emplace_back("Unlit", ShaderModel::Unlit, Shader::kGeometryQueue);
        shaders.emplace_back("Unlit/Transparent", ShaderModel::UnlitTransparent, Shader::kTransparentQueue);
        shaders.emplace_back("Additive", ShaderModel::Additive, Shader::kTransparentQueue);
        shaders.emplace_back("Particles", ShaderModel::UnlitTransparent, Shader::kTransparentQueue);
        shaders.emplace_back("Particles/Additive", ShaderModel::Additive, Shader::kTransparentQueue);
        shaders.emplace_back("Lines", ShaderModel::Unlit, Shader::kGeometryQueue);
        shaders.emplace_back("Wireframe", ShaderModel::Wireframe, Shader::kGeometryQueue);
        shaders.emplace_back("UI", ShaderModel::UnlitTransparent, Shader::kTransparentQueue);
    }
};

Registry& Shaders() {
    static Registry registry;
    return registry;
}

struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;
};

PropertyNames& Properties() {
    static PropertyNames names;
    return names;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    for (const Shader& s : Shaders().shaders) {
        if (s.name() == name) return &s;
    }
    return nullptr;
}

// The constructor puts "Standard" first and Register only appends or overwrites in place, so the
// front entry is still that one.
const Shader& Shader::Default() { return Shaders().shaders.front(); }

const Shader& Shader::Register(std::string name, ShaderModel model, int renderQueue) {
    for (Shader& s : Shaders().shaders) {
        if (s.name() == name) {
            // Assigning into the existing element keeps its address, so whoever holds a pointer to
            // this shader sees the new model and queue.
            s = Shader(std::move(name), model, renderQueue);
            return s;
        }
    }
    return Shaders().shaders.emplace_back(std::move(name), model, renderQueue);
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> out;
    for (const Shader& s : Shaders().shaders) out.push_back(s.name());
    return out;
}

int Shader::PropertyToID(std::string_view name) {
    PropertyNames& p = Properties();
    std::string key(name);
    auto it = p.ids.find(key);
    if (it != p.ids.end()) return it->second;
    // Numbers count up from 0 in order of first request and double as indexes into names: with
    // three names stored, the next new one gets 3.
    int id = static_cast<int>(p.names.size());
    p.names.push_back(key);
    p.ids.emplace(std::move(key), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    // Static because a reference is returned, and it must outlive the call when the id is out of
    // range.
    static const std::string empty;
    const PropertyNames& p = Properties();
    return id >= 0 && id < static_cast<int>(p.names.size()) ? p.names[static_cast<std::size_t>(id)] : empty;
}

namespace ShaderProperty {
// The static keeps the number after the first call, so later calls skip building a string and
// hashing it.
int Color() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int MainTex() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}
int MainTexST() {
    static const int id = Shader::PropertyToID("_MainTex_ST");
    return id;
}
int EmissionColor() {
    static const int id = Shader::PropertyToID("_EmissionColor");
    return id;
}
int LineColor() {
    static const int id = Shader::PropertyToID("_LineColor");
    return id;
}
int Emission() {
    static const int id = Shader::PropertyToID("_EMISSION");
    return id;
}
}  // namespace ShaderProperty

}  // namespace qx::platform
