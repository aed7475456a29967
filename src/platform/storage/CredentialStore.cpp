/*
 * Stores secrets by key in the desktop keyring through libsecret, or in an owner-only JSON file
 * when the keyring is not wanted or fails. The first call picks the backend from the environment,
 * and a keyring failure switches to the file until Reset. Get, Set and Delete finish the same call
 * on the file after such a switch. One mutex is held through each public call, covering both the
 * choice and the file's read-change-write.
 */
#include <libsecret/secret.h>

#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"
#include "platform/storage/SettingsStore.h"

namespace qx::platform {
namespace {

// Items are found by the single "key" attribute; the null name ends the attribute list.
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.vexlor.Credential",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Unknown means not decided yet. Keyring can turn into File through FallBack, but only Reset leads
// back.
enum class Backend { Unknown, Keyring, File };

struct State {
    std::mutex mutex;
    Backend backend = Backend::Unknown;
};

State& S() {
    static State state;
    return state;
}

// The keyring is asked only where a desktop session could answer; VEXLOR_KEYRING=0 turns it off.
bool KeyringWanted() {
    const char* off = std::getenv("VEXLOR_KEYRING");
    if (off && std::string(off) == "0") return false;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An unset and an empty address both count as having no session bus.
    return bus && *bus;
}

std::string FilePath() { return FileSystem::Join(Paths::DataFolder(), "credentials.json"); }

// A missing file is an ordinary empty store. Text that does not parse, or parses to something
// other than an object, gets the warning and also counts as empty.
nlohmann::json ReadFile() {
    auto text = FileSystem::ReadText(FilePath());
    if (!text) return nlohmann::json::object();
    try {
        auto doc = nlohmann::json::parse(*text);
        if (doc.is_object()) return doc;
    } catch (const std::exception&) {
    }
    Log::Warning("the credential file is damaged; stored sign-ins were dropped");
    return nlohmann::json::object();
}

bool WriteFile(const nlohmann::json& doc) {
    const std::string path = FilePath();
    // Create it owner-only before anything secret is in it; the atomic write keeps the mode.
    if (!FileSystem::Exists(path)) {
        if (!FileSystem::WritePlain(path, "{}") || !FileSystem::RestrictToOwner(path)) return false;
    }
    return FileSystem::WriteAtomic(path, doc.dump());
}

// Takes ownership of the error and frees it. Null is accepted, because a keyring store can fail
// without giving one. Entries already in the keyring are not copied to the file.
void FallBack(State& s, GError* error) {
    if (error) {
        Log::Info(std::string("desktop keyring not available (") + error->message + "); using the owner-only file");
        g_error_free(error);
    }
    s.backend = Backend::File;
}

}  // namespace

std::optional<std::string> CredentialStore::Get(const std::string& key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.backend == Backend::Unknown) s.backend = KeyringWanted() ? Backend::Keyring : Backend::File;
    if (s.backend == Backend::Keyring) {
        GError* error = nullptr;
        gchar* value = secret_password_lookup_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
        if (!error) {
            // No error and no value means the keyring works but lacks the key, so the file is not
            // consulted.
            if (!value) return std::nullopt;
            std::string out(value);
            // The value belongs to libsecret's allocator, so it is copied first and released with
            // the matching function.
            secret_password_free(value);
            return out;
        }
        FallBack(s, error);
    }
    nlohmann::json doc = ReadFile();
    auto it = doc.find(key);
    // An entry that is not a string is treated as absent, since get would throw on it.
    if (it == doc.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool CredentialStore::Set(const std::string& key, const std::string& value) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.backend == Backend::Unknown) s.backend = KeyringWanted() ? Backend::Keyring : Backend::File;
    if (s.backend == Backend::Keyring) {
        GError* error = nullptr;
        std::string label = "Vexlor " + key;
        gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                                 nullptr, &error, "key", key.c_str(), nullptr);
        if (!error && ok) return true;
        // Falls through to the file, so the value is still stored by this call.
        FallBack(s, error);
    }
    nlohmann::json doc = ReadFile();
    doc[key] = value;
    return WriteFile(doc);
}

void CredentialStore::Delete(const std::string& key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.backend == Backend::Unknown) s.backend = KeyringWanted() ? Backend::Keyring : Backend::File;
    if (s.backend == Backend::Keyring) {
        GError* error = nullptr;
        secret_password_clear_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
        // Finding nothing to remove is not an error, so it does not cause a switch to the file.
        if (!error) return;
        FallBack(s, error);
    }
    nlohmann::json doc = ReadFile();
    // Writes only when something was erased, so deleting an unknown key does not create the file.
    if (doc.erase(key) > 0) WriteFile(doc);
}

// Names the current choice without contacting the keyring; "keyring" can still become "file" after
// the next failing call.
std::string CredentialStore::backend() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.backend == Backend::Unknown) s.backend = KeyringWanted() ? Backend::Keyring : Backend::File;
    return s.backend == Backend::Keyring ? "keyring" : "file";
}

// Forgets only the choice; the next call reads the environment again and stored entries stay where
// they are.
void CredentialStore::Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.backend = Backend::Unknown;
}

}  // namespace qx::platform
