// PNG and JPEG pictures from saves, the gallery and the player's own files.
#include <vector>

#include "platform/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qx::platform::Texture2D t(1, 1);
    t.LoadImage(std::vector<std::uint8_t>(data, data + size));
    return 0;
}
