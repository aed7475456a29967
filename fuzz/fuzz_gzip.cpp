// Gzip bodies from the web service, with the cap the client uses.
#include "platform/codec/Gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        qx::platform::Gzip::Decompress(data, size, 1 << 20);
    } catch (const qx::platform::DecodeError&) {
    }
    return 0;
}
