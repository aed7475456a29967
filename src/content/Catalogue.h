#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qx::platform {
class GameObject;
}

namespace qx::content {

// One model of the catalogue: its spawnId, its kind (which builder makes it) and its data,
// with the fields of the entry it is "based" on merged in underneath its own.
struct CatalogueEntry {
    std::string spawnId;
    std::string kind;
    nlohmann::ordered_json data;
    std::string file;  // where it was read from, for messages

    // Checked reads of the data: a missing field gives the fallback, a wrong type throws
    // qx::platform::DecodeError naming the model and the field.
    float Float(const char* key, float fallback = 0) const;
    int Int(const char* key, int fallback = 0) const;
    bool Bool(const char* key, bool fallback = false) const;
    std::string String(const char* key, const std::string& fallback = "") const;
    const nlohmann::ordered_json* Find(const char* key) const;
};

// The models of the game as data (assets/catalogue/*.json), each built by the builder of its
// kind and registered as the template "Components/" + spawnId. New models need no code.
class Catalogue {
public:
    using Builder = std::function<std::unique_ptr<platform::GameObject>(const CatalogueEntry&)>;

    static void RegisterKind(const std::string& kind, Builder builder);
    static bool HasKind(const std::string& kind);

    // Reads every catalogue file of the assets folder and registers a template for each entry
    // whose kind has a builder. Problems (bad JSON, unknown kinds, unknown bases, repeated
    // spawnIds) are logged and returned, never thrown: a broken model costs that model only.
    static std::vector<std::string> Load();
    // Reads entries from one document (an object with "models": [...]) and registers them.
    static std::vector<std::string> LoadText(const std::string& text, const std::string& file);

    static const CatalogueEntry* Find(const std::string& spawnId);
    static std::vector<const CatalogueEntry*> Entries();
    // Builds a model without registering anything (tests, previews).
    static std::unique_ptr<platform::GameObject> Build(const CatalogueEntry& entry);
};

}  // namespace qx::content
