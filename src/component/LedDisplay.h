#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "component/Device.h"
#include "platform/core/DateTime.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Material;
class Renderer;
class Texture2D;
}  // namespace qx::platform

namespace qx::component {

class ICooler;

// A small dot-matrix screen, a wireless device of kind 2. It shows a clock (minutes in cyan,
// seconds in red), the temperature of the cooler it sits on, or a looping picture sequence
// uploaded by the animator app, refreshed every refreshInterval seconds for as long as it exists.
// An upload is saved ("dat") and switches the display to it for good.
class LedDisplay : public Device {
public:
    enum class DisplayType : int { Clock = 0, Custom = 1, Temperature = 2 };

    // What the screen shows; one is made for the display's type when it starts.
    class MatrixAnimation {
    public:
        explicit MatrixAnimation(std::shared_ptr<platform::Material> material) : mat(std::move(material)) {}
        virtual ~MatrixAnimation() = default;
        virtual void Refresh() {}
        std::shared_ptr<platform::Material> mat;
    };

    // Pictures drawn dot by dot into one texture of the display's resolution.
    class GenerativeAnimation : public MatrixAnimation {
    public:
        GenerativeAnimation(std::shared_ptr<platform::Material> material, glm::ivec2 resolution);
        // Opaque black everywhere.
        void ResetScreen();
        // The last maxDigit decimal digits of input, left to right, each three dots wide with a
        // blank column after it: the first two cyan, the rest red.
        void NumericDisplay(int input, int maxDigit);

        std::shared_ptr<platform::Texture2D> texture;
        // Per digit four columns, a byte each: bit 7 is row 0 (the bottom row), bit 0 row 7.
        static constexpr std::array<std::array<std::uint8_t, 4>, 10> numbers{{
            {0x7E, 0x42, 0x7E, 0x00},
            {0x00, 0x00, 0x7E, 0x00},
            {0x7A, 0x4A, 0x4E, 0x00},
            {0x4A, 0x4A, 0x7E, 0x00},
            {0x0E, 0x08, 0x7E, 0x00},
            {0x4E, 0x4A, 0x7A, 0x00},
            {0x7E, 0x4A, 0x7A, 0x00},
            {0x02, 0x02, 0x7E, 0x00},
            {0x7E, 0x4A, 0x7E, 0x00},
            {0x4E, 0x4A, 0x7E, 0x00},
        }};
    };

    class ClockAnimation : public GenerativeAnimation {
    public:
        using GenerativeAnimation::GenerativeAnimation;
        void Refresh() override { ShowTime(platform::DateTime::Now()); }
        // Minutes and seconds of that moment.
        void ShowTime(const platform::DateTime& time);
    };

    class TemperatureAnimation : public GenerativeAnimation {
    public:
        TemperatureAnimation(std::shared_ptr<platform::Material> material, glm::ivec2 resolution, ICooler* cooler);
        void Refresh() override;
        // Whole degrees up to 99; below freezing the screen reads 00 (it has no minus sign).
        void ShowTemperature(float celsius);
        platform::Ref<ICooler> cooler;
    };

    class TextureAnimation : public MatrixAnimation {
    public:
        TextureAnimation(std::shared_ptr<platform::Material> material, std::vector<std::shared_ptr<platform::Texture2D>> pictures)
            : MatrixAnimation(std::move(material)), textures(std::move(pictures)) {}
        // Shows the next picture, wrapping to the first after the last.
        void Refresh() override;
        std::vector<std::shared_ptr<platform::Texture2D>> textures;
        std::size_t index = 0;
    };

    platform::Ref<platform::Renderer> screen;  // the dot matrix
    DisplayType type = DisplayType::Clock;
    glm::ivec2 targetResolution{16, 8};  // dots across and down
    std::vector<std::shared_ptr<platform::Texture2D>> customTextures;
    float refreshInterval = 0.5f;  // s
    std::shared_ptr<platform::Material> mat;
    std::unique_ptr<MatrixAnimation> anim;
    std::optional<std::string> data;  // the uploaded sequence as text

    void Refresh();
    // The animator's upload: copies of the pictures, shown in a loop, one every interval seconds.
    // Callers check that the pictures have targetResolution.
    void UploadPattern(const std::vector<std::shared_ptr<platform::Texture2D>>& pictures, float interval);

    void Start() override;
    void ToData(nlohmann::ordered_json& data) override;
    void FromData(const nlohmann::ordered_json& data) override;

    // The shortest refresh interval, so that a saved sequence cannot stall the frame.
    static constexpr float kMinInterval = 0.02f;

private:
    void Restart();
};

}  // namespace qx::component
