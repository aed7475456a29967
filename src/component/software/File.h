#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace qx::component::software {

// One file of a simulated drive. There are no folders: a "/" is an ordinary character of the
// path, and "System/" only a naming habit. Paths compare ordinally (case-sensitive). Desktop
// icons, dialogs and apps hold the very record the drive lists and change it in place.
class File {
public:
    std::string path;     // the whole name, extension included: "System/boot.bin"
    std::string content;  // plain, JSON or Base64 text, by the kind of file
    bool hidden = false;  // no desktop icon, not offered by the open dialog
    std::int32_t size = 0;  // declared size; 0 means the content's length counts

    File() = default;
    File(std::string path, std::string content, bool hidden, std::int32_t size)
        : path(std::move(path)), content(std::move(content)), hidden(hidden), size(size) {}

    // What the file occupies on its drive: size when set, else the content's length in UTF-16
    // code units (one per character of the basic plane, two beyond it).
    std::int32_t StorageSize() const;
    static std::int32_t Utf16Length(std::string_view text);

    // From the last "." to the end ("" without one), over the whole path: notes.old/readme has
    // the extension ".old/readme".
    std::string Extension() const { return Extension(path); }
    static std::string Extension(std::string_view path);
    // Everything before the last "." (the path itself without one): "System/boot".
    std::string NameWithoutExtension() const { return NameWithoutExtension(path); }
    static std::string NameWithoutExtension(std::string_view path);

    // The save form: {"path", "content", "hidden", "size", "StorageSize"}; reading ignores
    // "StorageSize" and takes missing members as empty. Throws qx::platform::DecodeError for a
    // member of the wrong type.
    nlohmann::ordered_json ToJson() const;
    static File FromJson(const nlohmann::ordered_json& json);
};

}  // namespace qx::component::software
