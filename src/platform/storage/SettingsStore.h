#pragma once

#include <optional>
#include <string>

namespace qx::platform {

// The player's key-value settings: one JSON file in the data folder ("settings.json"). A key holds
// one kind of value; reading it as another kind gives the default. Changes are kept in memory and
// written (atomically) by Save, which the game calls when it quits and about once a second while
// something is unsaved.
class SettingsStore {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // How the value is kept ("int", "float", "string"), or "" for a missing key.
    static std::string KindOf(const std::string& key);

    static bool Save();
    static bool SaveIfDirty();
    static bool dirty();
    // Drops what is in memory and reads the file of the current data folder again.
    static void Reload();
    static std::string FilePath();
};

// Protected storage for secrets such as the sign-in token: the desktop keyring when one answers,
// otherwise a file in the data folder that only the user can read. Values are never logged.
class CredentialStore {
public:
    static std::optional<std::string> Get(const std::string& key);
    static bool Set(const std::string& key, const std::string& value);
    static void Delete(const std::string& key);
    // "keyring" or "file".
    static std::string backend();
    // Forgets the keyring's answer (after the data folder changed, in tests).
    static void Reset();
};

}  // namespace qx::platform
