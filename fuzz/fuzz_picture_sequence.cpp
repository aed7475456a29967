// The picture-sequence text of LED displays and animations.
#include <string_view>

#include "platform/codec/DecodeError.h"
#include "save/FormatConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        qx::save_management::FormatConverter::StringToMov(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const qx::platform::DecodeError&) {
    }
    return 0;
}
