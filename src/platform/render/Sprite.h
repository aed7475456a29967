#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"

namespace qx::platform {

// A rectangle of a texture drawn by interface images and world sprites. border (left, bottom,
// right, top, in texture pixels) marks the edges that nine-slice drawing keeps unstretched.
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Vector4 rect{0, 0, 0, 0};    // x, y, width, height in texture pixels; zero size means the whole texture
    Vector2 pivot{0.5f, 0.5f};   // 0 to 1 across the rect
    Vector4 border{0, 0, 0, 0};  // left, bottom, right, top
    float pixelsPerUnit = 100.0f;
    std::string name;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture) {
        auto s = std::make_shared<Sprite>();
        s->texture = std::move(texture);
        return s;
    }
    Vector4 textureRect() const {
        if (!texture) return rect;
        if (rect.z <= 0 || rect.w <= 0) return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        return rect;
    }
};

}  // namespace qx::platform
