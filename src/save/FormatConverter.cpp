/*
 * Turns picture files and picture sequences into textures and back, as raw bytes or Base64 text.
 * Single pictures and the frames of a sequence both go through BytesToTexture, so they share its
 * 24-bit format and point filtering. The sequence reader checks each count and length against the
 * bytes that remain before it uses them.
 */
#include "save/FormatConverter.h"

#include <cstring>

#include "platform/codec/Base64.h"
#include "platform/codec/DecodeError.h"

namespace qx::save_management {

using platform::DecodeError;
using platform::Texture2D;
using platform::TextureFormat;

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Moves at past the four bytes read, so successive calls walk through the stream; at is unchanged
// when it throws.
std::uint32_t GetU32(const std::vector<std::uint8_t>& in, std::size_t& at) {
    if (at + 4 > in.size()) throw DecodeError("picture sequence ends early");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
    at += 4;
    return v;
}

}  // namespace

std::shared_ptr<Texture2D> FormatConverter::BytesToTexture(const std::vector<std::uint8_t>& data, bool, bool* ok) {
    auto tex = Texture2D::Create(2, 2, TextureFormat::RGB24);
    tex->Fill(platform::Color::white());
    // The white 2 × 2 texture made above is the fallback that callers receive when decoding fails.
    bool decoded = tex->LoadImage(data);
    if (decoded && tex->format() != TextureFormat::RGB24) {
        // Pictures in the world are 24-bit: drop the alpha channel.
        auto rgb = Texture2D::Create(tex->width(), tex->height(), TextureFormat::RGB24);
        rgb->SetPixels32(tex->GetPixels32());
        tex = rgb;
    }
    // Set after the possible swap to rgb, so that the settings land on the texture that is
    // returned.
    tex->filterMode = platform::FilterMode::Point;
    tex->Apply();
    if (ok) *ok = decoded;
    return tex;
}

// Bad Base64 throws, but valid Base64 of something that is no picture gives the blank texture,
// with no sign of it to the caller.
std::shared_ptr<Texture2D> FormatConverter::StringToTexture(std::string_view data, bool markNonReadable) {
    return BytesToTexture(platform::Base64::Decode(data, kMaxPictureBytes), markNonReadable);
}

std::shared_ptr<Texture2D> FormatConverter::CloneTexture(const Texture2D& source) {
    auto copy = Texture2D::Create(source.width(), source.height(), source.format());
    // The copy has the same size and format as the source, so the pixel bytes fit as they are,
    // without encoding.
    copy->data() = source.data();
    copy->filterMode = platform::FilterMode::Point;
    copy->wrapMode = source.wrapMode;
    copy->Apply();
    return copy;
}

std::string FormatConverter::MovToString(const Mov& mov) {
    std::vector<std::uint8_t> out;
    std::uint32_t bits;
    // Copies the float's bits rather than converting its value: 0.5 becomes 0x3F000000 and is
    // written as 00 00 00 3F.
    std::memcpy(&bits, &mov.interval, 4);
    PutU32(out, bits);
    PutU32(out, static_cast<std::uint32_t>(mov.texs.size()));
    for (const auto& tex : mov.texs) {
        // A null picture is written with length 0, which keeps the count and the positions of the
        // others right; it reads back as the blank texture.
        std::vector<std::uint8_t> png = tex ? tex->EncodeToPNG() : std::vector<std::uint8_t>{};
        PutU32(out, static_cast<std::uint32_t>(png.size()));
        out.insert(out.end(), png.begin(), png.end());
    }
    return platform::Base64::Encode(out);
}

FormatConverter::Mov FormatConverter::StringToMov(std::string_view data, bool markNonReadable) {
    std::vector<std::uint8_t> bytes = platform::Base64::Decode(data, kMaxPictureBytes);
    std::size_t at = 0;
    Mov mov;
    std::uint32_t bits = GetU32(bytes, at);
    std::memcpy(&mov.interval, &bits, 4);
    // A stored value above 2147483647 turns negative here and is refused below. With 20 bytes in
    // all, 12 remain after the two header fields, so at most 3 pictures are accepted.
    auto count = static_cast<std::int32_t>(GetU32(bytes, at));
    // Each picture takes at least its four length bytes: a larger count is a lie.
    if (count < 0 || static_cast<std::size_t>(count) > (bytes.size() - at) / 4)
        throw DecodeError("picture sequence claims " + std::to_string(count) + " pictures");
    for (std::int32_t i = 0; i < count; ++i) {
        auto length = static_cast<std::int32_t>(GetU32(bytes, at));
        // Comparing with the bytes left, rather than adding length to at, cannot overflow, because
        // at never passes the end.
        if (length < 0 || static_cast<std::size_t>(length) > bytes.size() - at)
            throw DecodeError("picture sequence ends inside a picture");
        std::vector<std::uint8_t> png(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(at) + length);
        at += static_cast<std::size_t>(length);
        mov.texs.push_back(BytesToTexture(png, markNonReadable));
    }
    return mov;
}

}  // namespace qx::save_management
