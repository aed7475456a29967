/*
 * Turns JSON descriptions of models into templates that build objects by name. RegisterKind stores
 * the builders and must run before Load or LoadText, which refuse a model whose kind has none.
 * Load passes each file to LoadText, which lays a model over its base, stores the entry and
 * registers a template that calls Build on it. All of this shares one process-wide State, from
 * which entries are never removed.
 */
#include "content/Catalogue.h"

#include <set>

#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"

namespace qx::content {

using platform::DecodeError;
namespace Json = platform::Json;

namespace {

// The map sorts entries by spawnId, so order keeps the sequence in which they were read. Templates
// and callers of Find hold raw pointers to entries, which stay valid because each entry has its
// own allocation and is not erased.
struct State {
    std::map<std::string, Catalogue::Builder> kinds;
    std::map<std::string, std::unique_ptr<CatalogueEntry>> entries;
    std::vector<std::string> order;
};

State& S() {
    static State state;
    return state;
}

// Fields of `over` win; objects merge member by member, everything else is replaced.
void MergeInto(Json::Value& base, const Json::Value& over) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        // Laying {"size":{"h":5},"tags":[2]} over {"size":{"w":2,"h":3},"tags":[1]} gives
        // {"size":{"w":2,"h":5},"tags":[2]}: the size objects merge, the arrays do not.
        if (it->is_object() && base.contains(it.key()) && base[it.key()].is_object()) {
            MergeInto(base[it.key()], *it);
        } else {
            base[it.key()] = *it;
        }
    }
}

}  // namespace

const Json::Value* CatalogueEntry::Find(const char* key) const {
    auto it = data.find(key);
    // An explicit null counts as missing, so a model can blank out a field it inherits.
    return it == data.end() || it->is_null() ? nullptr : &*it;
}

float CatalogueEntry::Float(const char* key, float fallback) const {
    try {
        return Json::GetFloat(data, key, fallback);
    } catch (const DecodeError& e) {
        // Rethrown with the spawnId in front, since the JSON reader knows only the field and not
        // the model.
        throw DecodeError(spawnId + ": " + e.what());
    }
}
int CatalogueEntry::Int(const char* key, int fallback) const {
    try {
        return Json::GetInt(data, key, fallback);
    } catch (const DecodeError& e) {
        throw DecodeError(spawnId + ": " + e.what());
    }
}
bool CatalogueEntry::Bool(const char* key, bool fallback) const {
    try {
        return Json::GetBool(data, key, fallback);
    } catch (const DecodeError& e) {
        throw DecodeError(spawnId + ": " + e.what());
    }
}
std::string CatalogueEntry::String(const char* key, const std::string& fallback) const {
    try {
        return Json::GetString(data, key, fallback);
    } catch (const DecodeError& e) {
        throw DecodeError(spawnId + ": " + e.what());
    }
}

void Catalogue::RegisterKind(const std::string& kind, Builder builder) { S().kinds[kind] = std::move(builder); }

bool Catalogue::HasKind(const std::string& kind) { return S().kinds.count(kind) > 0; }

std::unique_ptr<platform::GameObject> Catalogue::Build(const CatalogueEntry& entry) {
    auto it = S().kinds.find(entry.kind);
    // Throws to a direct caller, whereas a registered template catches the error, logs it and
    // returns null.
    if (it == S().kinds.end()) throw DecodeError(entry.spawnId + ": no builder for kind '" + entry.kind + "'");
    auto object = it->second(entry);
    // Set after the builder has run, so the spawnId replaces whatever name the builder gave. A
    // null from the builder is passed on.
    if (object) object->SetName(entry.spawnId);
    return object;
}

std::vector<std::string> Catalogue::LoadText(const std::string& text, const std::string& file) {
    std::vector<std::string> problems;
    Json::Value doc;
    try {
        doc = Json::Parse(text);
    } catch (const DecodeError& e) {
        problems.push_back(file + ": " + e.what());
        return problems;
    }
    const Json::Value* models = doc.is_object() && doc.contains("models") ? &doc["models"] : nullptr;
    if (!models || !models->is_array()) {
        problems.push_back(file + ": expected an object with a \"models\" array");
        return problems;
    }
    State& s = S();
    for (const Json::Value& m : *models) {
        try {
            if (!m.is_object()) throw DecodeError("a model is not an object");
            auto entry = std::make_unique<CatalogueEntry>();
            entry->file = file;
            entry->spawnId = Json::GetString(m, "spawnId");
            if (entry->spawnId.empty()) throw DecodeError("a model without a spawnId");
            // The first definition stays and the repeat is reported. Entries are shared between
            // files, so a repeat in another file is caught too.
            if (s.entries.count(entry->spawnId)) throw DecodeError(entry->spawnId + " is defined twice");
            Json::Value data = Json::Value::object();
            std::string base = Json::GetString(m, "base");
            if (!base.empty()) {
                auto b = s.entries.find(base);
                // A base must be stored already, either earlier in this document or by an earlier
                // load, which also rules out circular bases.
                if (b == s.entries.end()) throw DecodeError(entry->spawnId + ": base '" + base + "' is not defined before it");
                // A copy of data that is already merged, so a chain of bases needs no recursion
                // here and the base itself stays unchanged.
                data = b->second->data;
            }
            MergeInto(data, m);
            data.erase("base");
            entry->data = std::move(data);
            // Read from the merged data, not from the model alone, so a model may inherit its kind
            // from its base.
            entry->kind = Json::GetString(entry->data, "kind");
            if (!HasKind(entry->kind)) throw DecodeError(entry->spawnId + ": unknown kind '" + entry->kind + "'");
            // Taken before the entry is moved into the map, because the template needs the pointer
            // afterwards. The state changes only from here on, once every check has passed, so a
            // refused model leaves no trace in it.
            const CatalogueEntry* raw = entry.get();
            s.order.push_back(entry->spawnId);
            s.entries.emplace(entry->spawnId, std::move(entry));
            platform::Resources::Register("Components/" + raw->spawnId, [raw] {
                try {
                    return Build(*raw);
                } catch (const std::exception& e) {
                    platform::Log::Error("building " + raw->spawnId + " failed: " + e.what());
                    return std::unique_ptr<platform::GameObject>();
                }
            });
        } catch (const DecodeError& e) {
            // Caught per model, so the loop goes on to the next one.
            problems.push_back(file + ": " + e.what());
        }
    }
    return problems;
}

std::vector<std::string> Catalogue::Load() {
    std::vector<std::string> problems;
    const std::string folder = platform::Paths::AssetsFolder() + "/catalogue";
    for (const std::string& name : platform::FileSystem::ListFiles(folder, ".json")) {
        auto text = platform::FileSystem::ReadText(folder + "/" + name);
        if (!text) {
            problems.push_back(name + ": cannot be read");
            continue;
        }
        auto found = LoadText(*text, name);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    // Logged here and not in LoadText, so callers that use LoadText directly get the problems only
    // as its result.
    for (const std::string& p : problems) platform::Log::Error("catalogue: " + p);
    return problems;
}

const CatalogueEntry* Catalogue::Find(const std::string& spawnId) {
    auto it = S().entries.find(spawnId);
    return it == S().entries.end() ? nullptr : it->second.get();
}

std::vector<const CatalogueEntry*> Catalogue::Entries() {
    std::vector<const CatalogueEntry*> out;
    // Each id in order was stored together with its entry, so this lookup finds it and adds no
    // empty one.
    for (const std::string& id : S().order) out.push_back(S().entries[id].get());
    return out;
}

}  // namespace qx::content
