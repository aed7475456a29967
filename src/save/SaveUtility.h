#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx::save_management {

// Save files: the folder, names, and the scrambling every save goes through.
class SaveUtility {
public:
    static constexpr const char* extension = ".qx";
    // Characters that no file name may hold, on any system a save may travel to.
    static constexpr const char* illegalName = R"([<>:"/\\|?*\x00-\x1f])";

    // The scrambling key: the settings key "SaveScrambleKey" (default 0x5F). Changing it makes
    // earlier saves unreadable.
    static std::uint8_t key();

    // Replaces the whole file atomically; throws std::runtime_error when it cannot.
    static void Save(const std::string& path, std::string_view data);
    static std::optional<std::string> Load(const std::string& path);

    // XORs the low byte of every UTF-16 code unit with the key; the same call unscrambles.
    // The text is UTF-8 in and out (bytes that are not UTF-8 read as U+FFFD).
    static std::string EncryptDecrypt(std::string_view text);
    static std::string EncryptDecrypt(std::string_view text, std::uint8_t key);

    static std::string GetSafeFileName(std::string_view input);
    // The save folder, ending in "/", created when missing.
    static std::string GetFolderPath();
    // folder + name + ".qx", or with " (n)" before the extension for the first n not taken.
    static std::string GetNewPath(const std::string& name);
    // A file of the read-only assets ("Examples/Name.qx"); nothing when it cannot be read.
    static std::optional<std::string> GetTextFromStreamingAssets(const std::string& path);
};

}  // namespace qx::save_management
