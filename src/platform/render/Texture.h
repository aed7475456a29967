#pragma once

#include <cstdint>
#include <string>

namespace qx::platform {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// What a material can show: a picture in memory (Texture2D) or a render target (RenderTexture).
// A copy is a new texture with an id of its own.
class Texture {
public:
    virtual ~Texture();
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Unique for the process, never reused: the back end keys its uploads by it.
    std::uint64_t textureId() const { return id_; }

    FilterMode filterMode = FilterMode::Point;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    std::string name;

protected:
    Texture();
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);

private:
    std::uint64_t id_;
};

}  // namespace qx::platform
