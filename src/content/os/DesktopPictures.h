#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qx::platform {
class Texture2D;
}

namespace qx::content {

// The operating system's own pictures, painted in code the first time they are asked for and
// shared after that: the built-in desktop backgrounds (chosen by index, as the user record keeps
// them), the picture the desktop starts with before any is chosen, and the default user picture.
class DesktopPictures {
public:
    static constexpr int kWidth = 512, kHeight = 384;  // backgrounds: the screen's 4:3

    // In the order of their indices.
    static const std::vector<std::shared_ptr<platform::Texture2D>>& Backgrounds();
    static const std::vector<std::string>& BackgroundNames();
    // A plain blue sweep that none of the built-in backgrounds is.
    static std::shared_ptr<platform::Texture2D> StartingBackground();
    // A head and shoulders on a round tile, 128 × 128, clear outside the tile.
    static std::shared_ptr<platform::Texture2D> DefaultUserPicture();
};

}  // namespace qx::content
