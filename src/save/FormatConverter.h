#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture2D.h"

namespace qx::save_management {

// Pictures and picture sequences to and from bytes and text.
class FormatConverter {
public:
    // A picture sequence: seconds per picture and the pictures.
    struct Mov {
        std::vector<std::shared_ptr<platform::Texture2D>> texs;
        float interval = 0;
    };

    // A PNG or JPEG file as a 24-bit RGB picture with nearest-neighbour sampling. Bytes that do not
    // decode give a small blank picture (ok, when given, says which happened).
    static std::shared_ptr<platform::Texture2D> BytesToTexture(const std::vector<std::uint8_t>& data,
                                                               bool markNonReadable = true, bool* ok = nullptr);
    // Base64 text of a picture file; throws qx::platform::DecodeError when the text is not Base64.
    static std::shared_ptr<platform::Texture2D> StringToTexture(std::string_view data, bool markNonReadable = true);
    static std::shared_ptr<platform::Texture2D> CloneTexture(const platform::Texture2D& source);

    // Base64 of: interval (float), count (int), then count times length (int) and a PNG file, all
    // little-endian. StringToMov throws qx::platform::DecodeError on text that is not such a stream.
    static std::string MovToString(const Mov& mov);
    static Mov StringToMov(std::string_view data, bool markNonReadable = true);

    // Base64 text is at most this long before it is decoded: pictures travel in saves.
    static constexpr std::size_t kMaxPictureBytes = 32u << 20;
};

}  // namespace qx::save_management
