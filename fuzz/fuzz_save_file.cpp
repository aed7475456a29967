// A save file from disk or the gallery: unscramble, split, header, content.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "save/ContentData.h"
#include "save/DataLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    qx::save_management::DataLoader loader;
    try {
        loader.LoadFromString(text);
        if (loader.Content && !loader.Content->empty()) qx::save_management::ContentData::FromJson(*loader.Content);
    } catch (const std::exception&) {
    }
    return 0;
}
