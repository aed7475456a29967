/*
 * Measures one drive file, splits its name and turns it to and from JSON. Nothing is cached: size
 * and name parts come from the current fields at each call, so a change to path or content counts
 * at once.
 */
#include "component/software/File.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"
#include "platform/ui/Utf8.h"

namespace qx::component::software {

std::int32_t File::Utf16Length(std::string_view text) {
    std::int64_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Plain ASCII is by far the common case: content is mostly Base64 and JSON.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++units;
            ++i;
            continue;
        }
        // Next moves i past the whole character, so the loop has no step of its own.
        units += platform::utf8::Next(text, i) >= 0x10000 ? 2 : 1;
    }
    // The count runs in 64 bits and is capped here, so an enormous text reads as INT32_MAX instead
    // of wrapping to a negative size.
    return units > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(units);
}

std::int32_t File::StorageSize() const { return size != 0 ? size : Utf16Length(content); }

std::string File::Extension(std::string_view path) {
    // "a.tar.gz" gives ".gz" here and "a.tar" from NameWithoutExtension; the two parts always join
    // back into the path, which renaming relies on.
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string File::NameWithoutExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

nlohmann::ordered_json File::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["path"] = path;
    json["content"] = content;
    json["hidden"] = hidden;
    json["size"] = size;
    json["StorageSize"] = StorageSize();
    return json;
}

File File::FromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) throw platform::DecodeError("a file must be an object");
    File file;
    file.path = platform::Json::GetString(json, "path");
    file.content = platform::Json::GetString(json, "content");
    file.hidden = platform::Json::GetBool(json, "hidden");
    file.size = platform::Json::GetInt(json, "size");
    return file;
}

}  // namespace qx::component::software
