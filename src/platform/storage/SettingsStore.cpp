/*
 * Keeps the settings in one in-memory map shared by the whole process and mirrors it to a JSON
 * file. Calls that need the values take the store's mutex and load the file first if that has not
 * happened yet. Setters and deletions that change something raise the dirty flag; Save writes the
 * whole map and lowers the flag when the write succeeds. The path is fixed at load time, so after
 * a change of data folder Reload has to run before the new folder's file is used.
 */
#include "platform/storage/SettingsStore.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"

namespace qx::platform {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;
    std::string path;
    std::map<std::string, Value> values;
};

Store& S() {
    static Store store;
    return store;
}

// Reads the file of the current data folder once.
void EnsureLoaded(Store& s) {
    if (s.loaded) return;
    // Set before the read, so a missing or damaged file is not tried again on each call; the store
    // stays empty until something is set or Reload runs.
    s.loaded = true;
    s.path = FileSystem::Join(Paths::DataFolder(), "settings.json");
    s.values.clear();
    auto text = FileSystem::ReadText(s.path);
    if (!text) return;
    try {
        auto doc = nlohmann::json::parse(*text);
        for (auto& [key, entry] : doc.items()) {
            // Each entry is an object whose single member names the kind, as in {"volume":
            // {"float": 1}}. That name decides the type, so this 1 loads as a float, not an int.
            // Entries of another shape are skipped.
            if (!entry.is_object() || entry.size() != 1) continue;
            auto it = entry.begin();
            if (it.key() == "int" && it->is_number_integer()) {
                s.values[key] = static_cast<int>(it->get<std::int64_t>());
            } else if (it.key() == "float" && it->is_number()) {
                s.values[key] = static_cast<float>(it->get<double>());
            } else if (it.key() == "string" && it->is_string()) {
                s.values[key] = it->get<std::string>();
            }
        }
    } catch (const std::exception& e) {
        // A damaged settings file costs the settings, never the game.
        Log::Warning("settings file '" + s.path + "' is damaged and was ignored: " + e.what());
    }
}

// Returns a copy, so the caller holds nothing inside the map once the lock is released. A float
// 0.5 asked for as an int gives the fallback.
template <class T>
T Get(const std::string& key, const T& fallback) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return fallback;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

template <class T>
void Set(const std::string& key, T value) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // An equal value of the same kind leaves the store clean and spares a write. Another kind
        // falls through and replaces the old value, so int 1 set as float 1 does count as a
        // change.
        if (auto* v = std::get_if<T>(&it->second); v && *v == value) return;
    }
    s.values[key] = std::move(value);
    s.dirty = true;
}

}  // namespace

int SettingsStore::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }
float SettingsStore::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}
void SettingsStore::SetInt(const std::string& key, int value) { Set<int>(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Set<float>(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Set<std::string>(key, value); }

bool SettingsStore::HasKey(const std::string& key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.values.count(key) > 0;
}

std::string SettingsStore::KindOf(const std::string& key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return "";
    // Indexed by the variant's alternative, so the order must match the one in Value.
    static const char* const kNames[] = {"int", "float", "string"};
    return kNames[it->second.index()];
}

void SettingsStore::DeleteKey(const std::string& key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    if (s.values.erase(key) > 0) s.dirty = true;
}

void SettingsStore::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
}

bool SettingsStore::Save() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : s.values) {
        nlohmann::ordered_json entry;
        if (auto* i = std::get_if<int>(&value)) entry["int"] = *i;
        else if (auto* f = std::get_if<float>(&value)) entry["float"] = Json::Float(*f);
        else entry["string"] = std::get<std::string>(value);
        doc[key] = std::move(entry);
    }
    bool ok = FileSystem::WriteAtomic(s.path, Json::Dump(doc, 1));
    // After a failed write the flag stays up, so the next SaveIfDirty tries again.
    if (ok) s.dirty = false;
    return ok;
}

// Must not hold the lock itself: dirty() and Save each take the mutex, and a std::mutex cannot be
// locked twice by one thread.
bool SettingsStore::SaveIfDirty() { return dirty() ? Save() : true; }

bool SettingsStore::dirty() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.dirty;
}

void SettingsStore::Reload() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.dirty = false;
    EnsureLoaded(s);
}

std::string SettingsStore::FilePath() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.path;
}

}  // namespace qx::platform
