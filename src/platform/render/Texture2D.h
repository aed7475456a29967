#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace qx::platform {

enum class TextureFormat { RGB24, RGBA32, RGB565 };

// A picture in CPU memory; the renderer uploads it when it is drawn after Apply(). Pixel (0, 0) is
// the bottom-left corner. Shared by the materials and screens that show it.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    Texture2D(const Texture2D& other) = default;
    Texture2D& operator=(const Texture2D& other);
    static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32) {
        return std::make_shared<Texture2D>(width, height, format);
    }

    int width() const override { return width_; }
    int height() const override { return height_; }
    TextureFormat format() const { return format_; }
    static int BytesPerPixel(TextureFormat format);

    // Coordinates outside the picture wrap or clamp by wrapMode.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Nearest pixel for Point filtering, else bilinear; u and v from 0 to 1.
    Color GetPixelBilinear(float u, float v) const;
    // Outside the picture: ignored.
    void SetPixel(int x, int y, const Color& color);
    void SetPixel32(int x, int y, Color32 color);
    std::vector<Color32> GetPixels32() const;  // row by row from the bottom
    void SetPixels32(const std::vector<Color32>& pixels);
    void Fill(const Color& color);
    // New size and format; the pixels become transparent black.
    void Reinitialize(int width, int height, TextureFormat format);
    void Reinitialize(int width, int height) { Reinitialize(width, height, format_); }

    // Replaces the picture with PNG or JPEG bytes (PNG as RGBA32, JPEG as RGB24 unless keepFormat).
    // Returns false and leaves the picture as it was when the bytes do not decode.
    bool LoadImage(const std::vector<std::uint8_t>& bytes, bool keepFormat = false, std::string* error = nullptr);
    std::vector<std::uint8_t> EncodeToPNG() const;

    // Copies a rectangle of the active render texture (RenderTexture::active(); none: the screen)
    // into this picture at (destX, destY), then marks it changed. Without a drawing back end the
    // rectangle gets a plain placeholder colour and the call returns false.
    bool ReadPixels(int x, int y, int width, int height, int destX, int destY);

    // Marks the pixels changed, for the renderer.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }

    const std::vector<std::uint8_t>& data() const { return data_; }
    std::vector<std::uint8_t>& data() { return data_; }

private:
    int Wrap(int v, int size) const;

    int width_;
    int height_;
    TextureFormat format_;
    std::vector<std::uint8_t> data_;
    std::uint64_t version_ = 1;
};

}  // namespace qx::platform
