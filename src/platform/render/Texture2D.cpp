/*
 * Holds a picture as packed bytes and converts between them and colours. Reads and writes of
 * single pixels go through GetPixel32 and SetPixel32, which know the three byte layouts; the bulk,
 * filtering and image-file methods are built on those two. The version counter tells the renderer
 * that the bytes changed. Replacing the whole picture raises it, but setting pixels does not, so a
 * caller that sets pixels has to finish with Apply.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>

#include "platform/codec/Image.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderTexture.h"

namespace qx::platform {

int Texture2D::BytesPerPixel(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGB24: return 3;
        case TextureFormat::RGBA32: return 4;
        case TextureFormat::RGB565: return 2;
    }
    return 4;
}

// Both sides are raised to at least 1, so Wrap never takes a remainder by zero.
Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format) {
    data_.assign(static_cast<std::size_t>(width_) * height_ * BytesPerPixel(format_), 0);
}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this == &other) return *this;
    Texture::operator=(other);
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    data_ = other.data_;
    // The texture keeps its own id, so the number must pass its own old value to show as a change.
    // Versions 3 and 7 give 8.
    version_ = std::max(version_, other.version_) + 1;
    return *this;
}

bool Texture2D::ReadPixels(int x, int y, int width, int height, int destX, int destY) {
    bool read = RenderBackend::Current().ReadPixels(RenderTexture::active(), x, y, width, height, *this, destX, destY);
    // Raised even when the read fails, because a back end that cannot read may still have written
    // placeholder pixels.
    ++version_;
    return read;
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    format_ = format;
    data_.assign(static_cast<std::size_t>(width_) * height_ * BytesPerPixel(format_), 0);
    ++version_;
}

// Maps any coordinate into 0 to size - 1. The remainder in C++ keeps the sign, hence the
// correction: with size 4, -1 gives -1 and then 3. Clamping turns -1 into 0 and 5 into 3.
int Texture2D::Wrap(int v, int size) const {
    if (wrapMode == TextureWrapMode::Clamp) return std::clamp(v, 0, size - 1);
    int m = v % size;
    return m < 0 ? m + size : m;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    x = Wrap(x, width_);
    y = Wrap(y, height_);
    const std::uint8_t* p = &data_[(static_cast<std::size_t>(y) * width_ + x) * BytesPerPixel(format_)];
    switch (format_) {
        case TextureFormat::RGB24: return {p[0], p[1], p[2], 255};
        case TextureFormat::RGBA32: return {p[0], p[1], p[2], p[3]};
        case TextureFormat::RGB565: {
            // Low byte first, with red in the top five bits, green in the middle six and blue in
            // the low five. Each part is stretched to 0 to 255, so a red of 16 reads as 16 * 255 /
            // 31 = 131.
            std::uint16_t v = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
            auto r = static_cast<std::uint8_t>(((v >> 11) & 31) * 255 / 31);
            auto g = static_cast<std::uint8_t>(((v >> 5) & 63) * 255 / 63);
            auto b = static_cast<std::uint8_t>((v & 31) * 255 / 31);
            return {r, g, b, 255};
        }
    }
    return {};
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y); }

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Pixel centres lie at half positions, hence the 0.5. With width 4 and u = 0.5, fx is 1.5, so
    // pixels 1 and 2 are mixed equally. At u = 0 the left neighbour is -1, which Wrap resolves by
    // wrapMode.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    if (filterMode == FilterMode::Point) {
        return GetPixel(static_cast<int>(std::floor(u * width_)), static_cast<int>(std::floor(v * height_)));
    }
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &data_[(static_cast<std::size_t>(y) * width_ + x) * BytesPerPixel(format_)];
    switch (format_) {
        case TextureFormat::RGB24:
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
            break;
        case TextureFormat::RGBA32:
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            break;
        case TextureFormat::RGB565: {
            // Adding 127 before dividing rounds to the nearest step, so a value read from this
            // format is stored back unchanged: red 131 becomes (131 * 31 + 127) / 255 = 16 again.
            std::uint16_t v = static_cast<std::uint16_t>(((c.r * 31 + 127) / 255) << 11 | ((c.g * 63 + 127) / 255) << 5 |
                                                         ((c.b * 31 + 127) / 255));
            p[0] = static_cast<std::uint8_t>(v & 0xFF);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            break;
        }
    }
}

void Texture2D::SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, Color32(color)); }

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    out.reserve(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.push_back(GetPixel32(x, y));
    return out;
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    // Surplus entries are ignored, and a short list leaves the remaining pixels as they were.
    std::size_t n = std::min(pixels.size(), static_cast<std::size_t>(width_) * height_);
    for (std::size_t i = 0; i < n; ++i) SetPixel32(static_cast<int>(i % width_), static_cast<int>(i / width_), pixels[i]);
}

void Texture2D::Fill(const Color& color) {
    Color32 c(color);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel32(x, y, c);
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes, bool keepFormat, std::string* error) {
    try {
        DecodedImage img = Image::Decode(bytes.data(), bytes.size());
        TextureFormat format = keepFormat ? format_ : (img.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
        // Runs only after decoding has succeeded; a throw from Decode skips it and the old picture
        // survives.
        Reinitialize(img.width, img.height, format);
        // Decoded rows run top to bottom; ours run bottom to top.
        for (int y = 0; y < img.height; ++y) {
            // With four rows, our y = 0 takes decoded row 3 and y = 3 takes row 0.
            const std::uint8_t* row = &img.rgba[static_cast<std::size_t>(img.height - 1 - y) * img.width * 4];
            for (int x = 0; x < img.width; ++x) {
                const std::uint8_t* p = row + x * 4;
                SetPixel32(x, y, Color32(p[0], p[1], p[2], p[3]));
            }
        }
        // SetPixel32 leaves the version alone, so the change is marked again once the last pixel
        // is in.
        ++version_;
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Color32 c = GetPixel32(x, y);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    // The rows were flipped back to top-down above. The other two formats read as alpha 255, so
    // only RGBA32 has an alpha channel to pass on.
    return Image::EncodePng(rgba.data(), width_, height_, format_ == TextureFormat::RGBA32);
}

}  // namespace qx::platform
