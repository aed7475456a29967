/*
 * Holds the process-wide registry of templates and reads text assets. Register stores a builder
 * under a name, Load hands out the stored Template, and its Build runs the builder to make a new
 * hierarchy. LoadText bypasses the registry and goes to the assets folder.
 */
#include "platform/scene/Resources.h"

#include <map>

#include "platform/scene/GameObject.h"
#include "platform/storage/Paths.h"
#include "platform/storage/FileSystem.h"

namespace qx::platform {
namespace {

// std::less<> lets Load search with a string_view without building a string.
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> registry;
    return registry;
}

}  // namespace

std::unique_ptr<GameObject> Template::Build() const {
    if (!builder_) return nullptr;
    return builder_();
}

const Template& Resources::Register(std::string name, Template::Builder builder) {
    auto& registry = Registry();
    auto it = registry.find(name);
    if (it != registry.end()) {
        // The builder is swapped inside the existing Template, so pointers obtained earlier stay
        // valid and build the new version from then on.
        it->second->SetBuilder(std::move(builder));
        return *it->second;
    }
    // The name is copied here because it is moved into the key below.
    auto t = std::make_unique<Template>(name, std::move(builder));
    const Template& ref = *t;
    registry.emplace(std::move(name), std::move(t));
    return ref;
}

const Template* Resources::Load(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second.get();
}

std::vector<std::string> Resources::List(std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& [name, t] : Registry()) {
        // A name shorter than the prefix does not match, and an empty prefix matches all. Results
        // come out in the map's sorted order.
        if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(name);
    }
    return out;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const std::string base = Paths::AssetsFolder() + "/" + std::string(name);
    // The exact name is tried first, then the extensions in this order; the first file that can be
    // read wins.
    for (const char* ext : {"", ".tsv", ".txt", ".json"}) {
        if (auto text = FileSystem::ReadText(base + ext)) return text;
    }
    return std::nullopt;
}

}  // namespace qx::platform
