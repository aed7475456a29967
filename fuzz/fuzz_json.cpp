// JSON text from files and the web service, and the checked member reads on it.
#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace Json = qx::platform::Json;
    try {
        Json::Value v = Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                // Separate try blocks let a member refused as an integer still be read as a string
                // and as a vector. The keys come from the object itself, so no read here asks for
                // a missing name.
                try {
                    Json::GetInt(v, it.key());
                } catch (const qx::platform::DecodeError&) {
                }
                try {
                    Json::GetString(v, it.key());
                } catch (const qx::platform::DecodeError&) {
                }
                try {
                    Json::ToVector3(*it);
                } catch (const qx::platform::DecodeError&) {
                }
            }
        }
        // Outside the object check, so arrays and bare values are written out too.
        Json::Dump(v);
    } catch (const qx::platform::DecodeError&) {
    }
    return 0;
}
