// Base64 pictures and files inside saves; a decoded text must encode back to itself.
#include <cstdlib>

#include "platform/codec/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto bytes = qx::platform::Base64::Decode(text);
        if (qx::platform::Base64::Encode(bytes) != text) std::abort();
    } catch (const qx::platform::DecodeError&) {
    }
    return 0;
}
