/*
 * Shows a temperature, a clock or a series of pictures on a screen's material. Start builds one
 * animation object for the chosen type, and a repeating call refreshes it: the generated kinds
 * paint digits into a small texture of their own, the picture kind steps through ready textures.
 * Uploaded or loaded pictures switch the type to Custom, and their encoded text is kept for
 * saving. A new interval takes effect only through Restart.
 */
#include "component/LedDisplay.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "component/ICooler.h"
#include "platform/codec/Json.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "save/FormatConverter.h"
#include "save/SaveKeys.h"

namespace qx::component {

using namespace qx::platform;
using save_management::FormatConverter;

namespace {

// The interval can come from an upload or from saved data, so NaN and infinity become the minimum
// and smaller values are raised to it.
float SafeInterval(float interval) {
    return std::isfinite(interval) ? std::max(interval, LedDisplay::kMinInterval) : LedDisplay::kMinInterval;
}

}  // namespace

LedDisplay::GenerativeAnimation::GenerativeAnimation(std::shared_ptr<Material> material, glm::ivec2 resolution)
    : MatrixAnimation(std::move(material)),
      texture(Texture2D::Create(std::max(resolution.x, 1), std::max(resolution.y, 1), TextureFormat::RGB24)) {
    // Point filtering keeps the edges of the matrix pixels sharp when the small texture is
    // enlarged.
    texture->filterMode = FilterMode::Point;
    texture->name = "LED matrix";
    ResetScreen();
    texture->Apply();
    if (mat) mat->SetMainTexture(texture);
}

void LedDisplay::GenerativeAnimation::ResetScreen() { texture->Fill(Color::black()); }

// Paints the lowest maxDigit decimal digits with leading zeros, each four columns wide. Higher
// digits are cut off: 1234 with two digits shows 34.
void LedDisplay::GenerativeAnimation::NumericDisplay(int input, int maxDigit) {
    ResetScreen();
    const Color cyan(0, 1, 1, 1);
    const Color red(1, 0, 0, 1);
    for (int i = 0; i < maxDigit; ++i) {
        int divisor = 1;
        // For 1205 and four digits the divisors are 1000, 100, 10 and 1, giving 1, 2, 0 and 5.
        for (int p = 0; p < maxDigit - 1 - i; ++p) divisor *= 10;
        // Non-negative callers only: a negative digit has no pattern.
        const int digit = (input / divisor) % 10;
        // On the clock this makes the minutes cyan and the seconds red; a two-digit temperature is
        // all cyan.
        const Color& color = i < 2 ? cyan : red;
        for (int j = 0; j < 4; ++j) {
            const std::uint8_t column = numbers[static_cast<std::size_t>(digit)][static_cast<std::size_t>(j)];
            for (int row = 0; row < 8; ++row) {
                // The highest bit is row 0, so a column of 0x81 would light rows 0 and 7.
                if (column & (0x80 >> row)) texture->SetPixel(4 * i + j, row, color);
            }
        }
    }
    texture->Apply();
}

// Minute 7 and second 45 make 745, shown as 0745; the hour is left out.
void LedDisplay::ClockAnimation::ShowTime(const DateTime& time) { NumericDisplay(time.Minute() * 100 + time.Second(), 4); }

LedDisplay::TemperatureAnimation::TemperatureAnimation(std::shared_ptr<Material> material, glm::ivec2 resolution,
                                                       ICooler* probe)
    : GenerativeAnimation(std::move(material), resolution), cooler(probe) {}

void LedDisplay::TemperatureAnimation::Refresh() {
    if (ICooler* c = cooler.get()) ShowTemperature(c->Temperature());
}

void LedDisplay::TemperatureAnimation::ShowTemperature(float celsius) {
    // Only two digits fit, and 100 would show as 00. Non-finite values are replaced first, because
    // converting them to int is undefined. 47.8 shows as 47.
    const float clamped = std::isfinite(celsius) ? std::clamp(celsius, 0.0f, 99.0f) : 0.0f;
    NumericDisplay(static_cast<int>(clamped), 2);
}

void LedDisplay::TextureAnimation::Refresh() {
    if (textures.empty()) return;
    if (index >= textures.size()) index = 0;
    if (mat) mat->SetMainTexture(textures[index]);
    // Advanced after showing, so the first refresh shows picture 0.
    index = (index + 1) % textures.size();
}

void LedDisplay::Start() {
    if (screen) mat = screen->material();
    // Data read before Start has already set the type to Custom and filled the pictures, so this
    // picks them up.
    switch (type) {
        case DisplayType::Temperature:
            anim = std::make_unique<TemperatureAnimation>(mat, targetResolution, gameObject().GetComponentInParent<ICooler>());
            break;
        case DisplayType::Custom: anim = std::make_unique<TextureAnimation>(mat, customTextures); break;
        case DisplayType::Clock: anim = std::make_unique<ClockAnimation>(mat, targetResolution); break;
    }
    Restart();
}

void LedDisplay::Refresh() {
    if (anim) anim->Refresh();
}

void LedDisplay::Restart() {
    // Without this, each restart would add another repeating call beside the old one.
    CancelInvoke();
    // Draws at once, since the repeating call first fires after a full interval.
    Refresh();
    const float interval = SafeInterval(refreshInterval);
    InvokeRepeating([this] { Refresh(); }, interval, interval);
}

void LedDisplay::UploadPattern(const std::vector<std::shared_ptr<Texture2D>>& pictures, float interval) {
    customTextures.clear();
    for (const auto& picture : pictures) {
        // Copies keep the display independent of what the caller later does to its pictures; null
        // entries are dropped.
        if (picture) customTextures.push_back(FormatConverter::CloneTexture(*picture));
    }
    type = DisplayType::Custom;
    anim = std::make_unique<TextureAnimation>(mat, customTextures);
    FormatConverter::Mov mov;
    mov.texs = customTextures;
    mov.interval = interval;
    data = FormatConverter::MovToString(mov);
    refreshInterval = interval;
    if (isActiveAndEnabled()) Restart();
}

void LedDisplay::ToData(nlohmann::ordered_json& out) {
    Device::ToData(out);
    if (data) save_management::AddKey(out, "dat", *data);
}

void LedDisplay::FromData(const nlohmann::ordered_json& in) {
    Device::FromData(in);
    if (!Json::Has(in, "dat")) return;
    std::string text = Json::GetString(in, "dat");
    // Decoded before the fields below change, so a throw here leaves the current pictures in
    // place.
    FormatConverter::Mov mov = FormatConverter::StringToMov(text, true);
    data = std::move(text);
    customTextures = std::move(mov.texs);
    refreshInterval = mov.interval;
    type = DisplayType::Custom;
    // A display already running (data read into a live room) switches at once.
    if (anim) {
        // With no animation yet, Start has still to run and builds one from the fields set above.
        anim = std::make_unique<TextureAnimation>(mat, customTextures);
        Restart();
    }
}

}  // namespace qx::component
