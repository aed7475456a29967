#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "save/ISave.h"

namespace qx::platform {
class Renderer;
class Texture2D;
}  // namespace qx::platform

namespace qx::world {

// An object whose surface shows a custom picture (a case cover painted in the game).
class CustomPaint : public platform::Component, public save_management::ISave {
public:
    platform::Ref<platform::Renderer> rend;
    std::vector<std::uint8_t> data;  // the picture file, PNG or JPEG

    // The renderer gets its own copy of its material showing tex.
    void SetTexture(std::shared_ptr<platform::Texture2D> tex, std::vector<std::uint8_t> bytes);
    void ToData(nlohmann::ordered_json& out) override;
    // "dat" is required; text that is not Base64 fails.
    void FromData(const nlohmann::ordered_json& in) override;
};

// An object with one material slot that can carry a picture: printed paper, banners, a frame.
class TextureLoader : public platform::Component, public save_management::ISave {
public:
    platform::Ref<platform::Renderer> rend;
    int matIndex = 0;
    std::vector<std::uint8_t> data;  // empty while blank

    bool IsEmpty() const { return data.empty(); }
    void SetTexture(std::shared_ptr<platform::Texture2D> tex, std::vector<std::uint8_t> bytes);
    // Takes the other's picture: its bytes, and the very material its renderer shows (shared).
    void CopyFromLoader(const TextureLoader& loader);
    void ToData(nlohmann::ordered_json& out) override;
    void FromData(const nlohmann::ordered_json& in) override;
};

// A picture frame: a printed paper that touches it is taken into the frame, once.
class PaperFrame : public platform::Component {
public:
    void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace qx::world
