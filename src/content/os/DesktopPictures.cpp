/*
 * Computes the desktop's pictures from formulas. A painter gives a colour for a spot (u, v); Paint
 * runs it over the pixels and makes a texture, while the user picture has a loop of its own
 * because it needs transparency. Painters work from back to front, laying shapes over a base
 * gradient with Mix and using Smooth for soft edges. The public functions keep their results in
 * static variables, so the painting is done on the first call and callers share the textures.
 */
#include "content/os/DesktopPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"

namespace qx::content {

using namespace qx::platform;

namespace {

// u across and v up, both 0 to 1; the colour of that spot.
using Painter = std::function<Color(float u, float v)>;

// An S-curve from 0 to 1 between the edges. With the edges reversed it falls instead, which is how
// shapes are filled: Smooth(0.11, 0.09, x) is 1 up to 0.09, 0.5 at 0.10 and 0 from 0.11. The edges
// must differ, or it divides by zero.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Clamping lets painters pass sums and products as the weight without overshooting either colour.
Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

std::shared_ptr<Texture2D> Paint(int width, int height, const Painter& paint) {
    auto tex = Texture2D::Create(width, height, TextureFormat::RGB24);
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The 0.5 samples the middle of a pixel, so neither end is hit exactly: at 48 rows v runs
        // from about 0.01 to 0.99.
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            // Row by row, with v = 0 in the first row. The casts make the multiplication run in
            // size_t.
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = paint(u, v);
        }
    }
    tex->SetPixels32(pixels);
    tex->filterMode = FilterMode::Bilinear;
    // Keeps bilinear filtering at a border from mixing in the opposite side.
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->Apply();
    return tex;
}

// Bands of light across a night sky.
Color Aurora(float u, float v) {
    Color c = Mix(Color(0.02f, 0.05f, 0.14f), Color(0.05f, 0.22f, 0.32f), 1 - v);
    // A bell curve across a wavy centre line: 1 on the line, about 0.37 at 0.08 from it and close
    // to 0 at twice that.
    const float green = std::exp(-std::pow((v - 0.62f - 0.09f * std::sin(5.5f * u + 1.3f)) / 0.08f, 2.0f));
    const float violet = std::exp(-std::pow((v - 0.78f - 0.06f * std::sin(4.0f * u + 2.4f)) / 0.06f, 2.0f));
    c = Mix(c, Color(0.25f, 0.95f, 0.62f), green * 0.75f);
    c = Mix(c, Color(0.62f, 0.35f, 0.92f), violet * 0.55f);
    return c;
}

// Sand hills under an evening sky.
Color Dunes(float u, float v) {
    Color c = Mix(Color(0.98f, 0.62f, 0.36f), Color(0.55f, 0.28f, 0.55f), v);
    // Scaling u by 1.33 keeps the disc round on a picture about a third wider than it is high. The
    // other painters use the factor for the same reason.
    const float sun = Smooth(0.11f, 0.09f, std::hypot((u - 0.7f) * 1.33f, v - 0.55f));
    c = Mix(c, Color(1.0f, 0.9f, 0.62f), sun);
    const float ridges[3] = {0.42f + 0.06f * std::sin(3.1f * u + 0.4f), 0.3f + 0.05f * std::sin(4.3f * u + 2.0f),
                             0.16f + 0.04f * std::sin(5.2f * u + 4.1f)};
    const Color sand[3] = {Color(0.86f, 0.5f, 0.33f), Color(0.72f, 0.38f, 0.27f), Color(0.55f, 0.27f, 0.22f)};
    // A hill colours everything below its ridge, so the order must be from the farthest and
    // highest to the nearest; reversed, the far hill would cover the others. The blend over 0.008
    // smooths the ridge line.
    for (int i = 0; i < 3; ++i) c = Mix(c, sand[i], Smooth(ridges[i] + 0.004f, ridges[i] - 0.004f, v));
    return c;
}

// Deep water with rolling lines of light.
Color Ocean(float u, float v) {
    Color c = Mix(Color(0.02f, 0.14f, 0.32f), Color(0.12f, 0.5f, 0.78f), v);
    const float wave = std::sin(18.0f * v + 3.0f * std::sin(4.0f * u) + 2.0f * u);
    // Wave values under 0.92 add nothing, which leaves thin lines at the crests. Their strength
    // grows from 0.25 at the bottom to 0.6 at the top.
    c = Mix(c, Color(0.45f, 0.8f, 0.95f), Smooth(0.92f, 1.0f, wave) * (0.25f + 0.35f * v));
    return c;
}

// Green hills under a clear sky.
Color Meadow(float u, float v) {
    Color c = Mix(Color(0.55f, 0.8f, 0.98f), Color(0.2f, 0.5f, 0.9f), v);
    // Two overlapping ellipses, flattened by the larger factor on v. Where they overlap the sum
    // can reach 2, hence the limit of 1 below.
    const float cloud = Smooth(0.09f, 0.05f, std::hypot((u - 0.25f) * 1.6f, (v - 0.78f) * 3.0f)) +
                        Smooth(0.08f, 0.04f, std::hypot((u - 0.34f) * 1.6f, (v - 0.8f) * 3.0f));
    c = Mix(c, Color::white(), std::min(cloud, 1.0f) * 0.9f);
    const float far = 0.38f + 0.07f * std::sin(2.6f * u + 1.0f);
    const float near = 0.22f + 0.09f * std::sin(3.4f * u + 3.6f);
    c = Mix(c, Color(0.36f, 0.66f, 0.32f), Smooth(far + 0.004f, far - 0.004f, v));
    c = Mix(c, Color(0.22f, 0.5f, 0.2f), Smooth(near + 0.004f, near - 0.004f, v));
    return c;
}

// Dark stone with a soft light in the middle.
Color Graphite(float u, float v) {
    // 1 in the middle, falling to 0 at a distance of 1 / 1.6 = 0.625, so the corners get no light.
    // Squaring it below makes the light fade sooner.
    const float glow = 1 - std::clamp(std::hypot((u - 0.5f) * 1.33f, v - 0.5f) * 1.6f, 0.0f, 1.0f);
    Color c = Mix(Color(0.08f, 0.09f, 0.1f), Color(0.3f, 0.32f, 0.35f), glow * glow);
    const float stripe = std::sin((u * 1.33f + v) * 90.0f);
    return Mix(c, Color(0.4f, 0.42f, 0.45f), Smooth(0.96f, 1.0f, stripe) * 0.15f);
}

// Out-of-focus lights on violet.
Color Bloom(float u, float v) {
    // The weights add up to 1, so the blend runs from the lower left corner to the upper right.
    Color c = Mix(Color(0.3f, 0.1f, 0.42f), Color(0.85f, 0.35f, 0.55f), u * 0.6f + v * 0.4f);
    struct Dot {
        float u, v, r;
        Color color;
    };
    static const Dot dots[] = {{0.2f, 0.7f, 0.12f, Color(1, 0.8f, 0.9f)}, {0.45f, 0.3f, 0.09f, Color(0.9f, 0.7f, 1)},
                               {0.75f, 0.62f, 0.15f, Color(1, 0.85f, 0.7f)}, {0.88f, 0.2f, 0.07f, Color(1, 0.9f, 1)},
                               {0.1f, 0.18f, 0.06f, Color(0.95f, 0.8f, 1)}, {0.6f, 0.85f, 0.05f, Color(1, 1, 0.9f)}};
    for (const Dot& d : dots) {
        const float distance = std::hypot((u - d.u) * 1.33f, v - d.v);
        // A dot is even up to 0.85 of its radius and then fades: for 0.12 that is from 0.102 to
        // 0.12. At 35 percent the ground shows through.
        c = Mix(c, d.color, Smooth(d.r, d.r * 0.85f, distance) * 0.35f);
    }
    return c;
}

}  // namespace

const std::vector<std::string>& DesktopPictures::BackgroundNames() {
    // Same order as the painters in Backgrounds, so that one index gives a name and its picture.
    // Add or move an entry in both lists.
    static const std::vector<std::string> names{"Aurora", "Dunes", "Ocean", "Meadow", "Graphite", "Bloom"};
    return names;
}

const std::vector<std::shared_ptr<Texture2D>>& DesktopPictures::Backgrounds() {
    static const std::vector<std::shared_ptr<Texture2D>> backgrounds = [] {
        const Painter painters[] = {Aurora, Dunes, Ocean, Meadow, Graphite, Bloom};
        std::vector<std::shared_ptr<Texture2D>> out;
        // The first call paints the six pictures in one go, so it is the slow one.
        for (const Painter& paint : painters) out.push_back(Paint(kWidth, kHeight, paint));
        return out;
    }();
    return backgrounds;
}

std::shared_ptr<Texture2D> DesktopPictures::StartingBackground() {
    // 64 by 48 is enough for a plain diagonal gradient, as bilinear filtering smooths it when
    // stretched.
    static const std::shared_ptr<Texture2D> tex = Paint(64, 48, [](float u, float v) {
        return Mix(Color(0.1f, 0.3f, 0.56f), Color(0.2f, 0.5f, 0.78f), 0.6f * v + 0.4f * u);
    });
    return tex;
}

std::shared_ptr<Texture2D> DesktopPictures::DefaultUserPicture() {
    static const std::shared_ptr<Texture2D> tex = [] {
        constexpr int kSize = 128;
        auto out = Texture2D::Create(kSize, kSize, TextureFormat::RGBA32);
        std::vector<Color32> pixels(kSize * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
                // Becomes the alpha below: opaque inside the circle, clear in the corners. This is
                // why the texture is RGBA32 and not made by Paint, which uses RGB24.
                const float tile = Smooth(0.5f, 0.49f, std::hypot(u - 0.5f, v - 0.5f));
                Color c = Mix(Color(0.55f, 0.66f, 0.8f), Color(0.4f, 0.52f, 0.7f), 1 - v);
                const float head = Smooth(0.175f, 0.165f, std::hypot(u - 0.5f, v - 0.6f));
                const float body = Smooth(0.3f, 0.29f, std::hypot((u - 0.5f) * 0.9f, v - 0.08f)) * (v < 0.38f ? 1.0f : 0.0f);
                // The larger of the two weights, not their sum, keeps the result within 1.
                c = Mix(c, Color(0.95f, 0.96f, 0.98f), std::max(head, body));
                // Set after the last Mix, because mixing blends alpha as well and would overwrite
                // it.
                c.a = tile;
                pixels[static_cast<std::size_t>(y * kSize + x)] = c;
            }
        }
        out->SetPixels32(pixels);
        out->filterMode = FilterMode::Bilinear;
        out->wrapMode = TextureWrapMode::Clamp;
        out->Apply();
        return out;
    }();
    return tex;
}

}  // namespace qx::content
