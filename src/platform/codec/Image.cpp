/*
 * Turns PNG and JPEG bytes into RGBA pixels and back, through libspng and TurboJPEG. Both decoders
 * read the header first, put its size through one shared check, and only then allocate the pixel
 * buffer. Their library handles sit in guards, so a throw midway still releases them. Bad input
 * surfaces as DecodeError, while encoder failures are std::runtime_error.
 */
#include "platform/codec/Image.h"

#include <spng.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>
#include <string>

namespace qx::platform::Image {
namespace {

struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngPtr = std::unique_ptr<spng_ctx, SpngDeleter>;

// Works in 64 bits because 65536 x 65536 would wrap to 0 in 32. The limit itself is allowed: with
// 16777216, a picture of 8192 x 2048 passes and one of 5000 x 4000 is refused.
void CheckSize(std::uint64_t width, std::uint64_t height, std::uint64_t maxPixels) {
    if (width == 0 || height == 0) throw DecodeError("picture has no pixels");
    if (width * height > maxPixels)
        throw DecodeError("picture of " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
}

}  // namespace

bool IsPng(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size test comes first so that a shorter buffer is not read past its end.
    return size >= 8 && std::memcmp(data, sig, 8) == 0;
}

bool IsJpeg(const std::uint8_t* data, std::size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

DecodedImage Decode(const std::uint8_t* data, std::size_t size, std::uint64_t maxPixels) {
    // Only the leading bytes choose the decoder, so a damaged PNG fails with a PNG error rather
    // than as an unknown format.
    if (IsPng(data, size)) return DecodePng(data, size, maxPixels);
    if (IsJpeg(data, size)) return DecodeJpeg(data, size, maxPixels);
    throw DecodeError("not a PNG or JPEG picture");
}

DecodedImage DecodePng(const std::uint8_t* data, std::size_t size, std::uint64_t maxPixels) {
    SpngPtr ctx(spng_ctx_new(0));
    if (!ctx) throw DecodeError("PNG: out of memory");
    // Bounds on what a hostile file can make us allocate.
    spng_set_image_limits(ctx.get(), 1u << 16, 1u << 16);
    // At most 8 MiB for a single chunk and 32 MiB for all the chunks kept in memory.
    spng_set_chunk_limits(ctx.get(), 8u << 20, 32u << 20);
    // The second argument covers ancillary chunks, so a bad checksum there also fails the decode
    // instead of dropping the chunk.
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    // The decoder reads from this buffer in place, so data must stay valid until the decode is
    // over.
    if (int rc = spng_set_png_buffer(ctx.get(), data, size); rc != 0) throw DecodeError(std::string("PNG: ") + spng_strerror(rc));
    spng_ihdr ihdr{};
    if (int rc = spng_get_ihdr(ctx.get(), &ihdr); rc != 0) throw DecodeError(std::string("PNG: ") + spng_strerror(rc));
    CheckSize(ihdr.width, ihdr.height, maxPixels);
    std::size_t outSize = 0;
    if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &outSize); rc != 0)
        throw DecodeError(std::string("PNG: ") + spng_strerror(rc));
    DecodedImage img;
    img.width = static_cast<int>(ihdr.width);
    img.height = static_cast<int>(ihdr.height);
    img.rgba.resize(outSize);
    // SPNG_DECODE_TRNS turns a tRNS chunk into alpha values; without it those pixels would come
    // out opaque.
    if (int rc = spng_decode_image(ctx.get(), img.rgba.data(), outSize, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS); rc != 0)
        throw DecodeError(std::string("PNG: ") + spng_strerror(rc));
    spng_trns trns{};
    // Tells whether the file's format carries transparency, not whether a pixel uses it: a fully
    // opaque RGBA file still gives true. The tRNS test catches palette, grey and RGB files.
    img.hasAlpha = ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                   spng_get_trns(ctx.get(), &trns) == 0;
    return img;
}

DecodedImage DecodeJpeg(const std::uint8_t* data, std::size_t size, std::uint64_t maxPixels) {
    tjhandle tj = tjInitDecompress();
    if (!tj) throw DecodeError("JPEG: cannot start the decoder");
    struct Closer {
        tjhandle h;
        ~Closer() { tjDestroy(h); }
    } closer{tj};
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj, data, static_cast<unsigned long>(size), &width, &height, &subsamp, &colorspace) != 0)
        throw DecodeError(std::string("JPEG: ") + tjGetErrorStr2(tj));
    CheckSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), maxPixels);
    DecodedImage img;
    img.width = width;
    img.height = height;
    // The cast makes the whole product std::size_t; in int it could overflow when the caller
    // allows large pictures.
    img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // A pitch of 0 means tightly packed rows. JPEG has no transparency, so alpha is filled with
    // 255 and hasAlpha stays false.
    if (tjDecompress2(tj, data, static_cast<unsigned long>(size), img.rgba.data(), width, 0, height, TJPF_RGBA,
                      TJFLAG_ACCURATEDCT) != 0) {
        // A warning (a slightly damaged but readable file) still gives a picture.
        if (tjGetErrorCode(tj) != TJERR_WARNING) throw DecodeError(std::string("JPEG: ") + tjGetErrorStr2(tj));
    }
    return img;
}

std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height, bool withAlpha) {
    std::vector<std::uint8_t> pixels;
    const std::uint8_t* src = rgba;
    std::size_t count = static_cast<std::size_t>(width) * height;
    if (!withAlpha) {
        pixels.resize(count * 3);
        // Drops each fourth byte: pixel 1 moves from offset 4 to offset 3.
        for (std::size_t i = 0; i < count; ++i) std::memcpy(&pixels[i * 3], &rgba[i * 4], 3);
        src = pixels.data();
    }
    SpngPtr ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) throw std::runtime_error("PNG: out of memory");
    // Has to be set before encoding, or there is no internal buffer to fetch afterwards.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = withAlpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx.get(), &ihdr);
    std::size_t len = count * (withAlpha ? 4 : 3);
    // SPNG_FMT_PNG takes the pixels as laid out in ihdr, so len must match it: 2 x 2 RGB is 12
    // bytes. FINALIZE writes the closing chunk.
    if (int rc = spng_encode_image(ctx.get(), src, len, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE); rc != 0)
        throw std::runtime_error(std::string("PNG: ") + spng_strerror(rc));
    int error = 0;
    std::size_t outSize = 0;
    void* out = spng_get_png_buffer(ctx.get(), &outSize, &error);
    if (!out) throw std::runtime_error(std::string("PNG: ") + spng_strerror(error));
    std::vector<std::uint8_t> result(static_cast<std::uint8_t*>(out), static_cast<std::uint8_t*>(out) + outSize);
    // Fetching the buffer hands over its ownership, and it came from malloc.
    std::free(out);
    return result;
}

std::vector<std::uint8_t> EncodeJpeg(const std::uint8_t* rgba, int width, int height, int quality) {
    tjhandle tj = tjInitCompress();
    if (!tj) throw std::runtime_error("JPEG: cannot start the encoder");
    // A null pointer and zero size make TurboJPEG allocate the output, which is why tjFree
    // releases it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    int rc = tjCompress2(tj, rgba, width, 0, height, TJPF_RGBA, &out, &size, TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    // Copied before tjDestroy, since the message text belongs to the handle.
    std::string error = rc != 0 ? tjGetErrorStr2(tj) : "";
    tjDestroy(tj);
    if (rc != 0) {
        tjFree(out);
        throw std::runtime_error("JPEG: " + error);
    }
    std::vector<std::uint8_t> result(out, out + size);
    tjFree(out);
    return result;
}

}  // namespace qx::platform::Image
