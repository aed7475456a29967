#pragma once

#include <memory>
#include <string>

namespace qx::platform {
class GameObject;
struct Sprite;
}  // namespace qx::platform

namespace qx::content {

// Small pictures of the catalogue's models for the shop: each model is built once, its meshes
// drawn from above and to the side with soft light into a transparent picture, and kept for the
// rest of the run. Drawn on the processor, so they look the same with or without a graphics card.
class ModelIcons {
public:
    static constexpr int kSize = 96;  // pixels square

    // The picture of "Components/" + spawnId's model; a plain crate shape for an unknown model.
    static std::shared_ptr<platform::Sprite> Get(const std::string& spawnId);
    // Draws the visible meshes of an object (live or detached) into a new picture.
    static std::shared_ptr<platform::Sprite> Draw(const platform::GameObject& model);
};

}  // namespace qx::content
