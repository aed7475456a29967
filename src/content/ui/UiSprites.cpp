/*
 * Shapes are functions that turn a signed distance into the coverage of one pixel. Paint runs such
 * a function over a new texture, Make wraps the texture in a sprite, and Cached keeps the sprite
 * so that later calls with the same kind and size get the same one. Lengths come in as canvas
 * units and go through Pixels before drawing, so distances, borders and soft edges are in pixels.
 * The stretchable rectangles carry a border as wide as their corners; the disc, check box and
 * icons have none.
 */
#include "content/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace qx::content {
namespace {

using platform::Sprite;
using platform::Texture2D;
using platform::Vector2;

constexpr float kDensity = UiSprites::kPixelsPerUnit / 100.0f;  // picture pixels per canvas unit

// Signed distance from p to a rounded box centred at c (negative inside).
float RoundedBox(Vector2 p, Vector2 c, Vector2 half, float radius) {
    // q is how far p lies past the straight part of each side. In a corner both parts are positive
    // and their length is the distance to the corner's centre; deep inside, the larger negative
    // part picks the nearest side. With half 17 and radius 16, a point 17 to the right of c gives
    // q = (16, -1) and 16 + 0 - 16 = 0, which is on the edge.
    const Vector2 q = glm::abs(p - c) - (half - Vector2(radius));
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Coverage of a pixel by a shape at this distance: one pixel of soft edge.
float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    // The floor of 1e-6 keeps a zero-length segment from dividing by zero: t becomes 0 and the
    // result is the distance to a. Clamping t is what gives strokes their round ends.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// A white picture whose alpha is coverage(pixel centre), y up from the bottom row.
std::shared_ptr<Texture2D> Paint(int width, int height, const std::function<float(Vector2)>& coverage, const std::string& name) {
    auto t = Texture2D::Create(width, height);
    t->name = name;
    t->filterMode = platform::FilterMode::Bilinear;
    t->wrapMode = platform::TextureWrapMode::Clamp;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float a = coverage(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // Clear pixels are white too, so bilinear filtering between them and the shape does
            // not darken the edge.
            t->SetPixel32(x, y, platform::Color32(255, 255, 255, platform::Color32::ToByte(a)));
        }
    }
    t->Apply();
    return t;
}

std::shared_ptr<Sprite> Make(std::shared_ptr<Texture2D> texture, float border) {
    auto s = Sprite::Create(std::move(texture));
    s->name = s->texture->name;
    s->pixelsPerUnit = UiSprites::kPixelsPerUnit;
    s->border = platform::Vector4(border);
    return s;
}

// Made once per kind and size.
std::shared_ptr<Sprite> Cached(int kind, float a, float b, const std::function<std::shared_ptr<Sprite>()>& make) {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<Sprite>> cache;
    // Sizes are matched to an eighth of a unit: 6 and 6.05 both give 48 and share the picture
    // drawn for whichever came first. Each shape needs a kind number of its own, or equal sizes of
    // two shapes would collide.
    const auto key = std::make_tuple(kind, static_cast<int>(std::lround(a * 8)), static_cast<int>(std::lround(b * 8)));
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, make()).first;
    return it->second;
}

// At least one pixel, so a radius, line or blur of 0 still leaves something to draw and to divide
// by.
int Pixels(float units) { return std::max(1, static_cast<int>(std::lround(units * kDensity))); }

// A picture just big enough for the corners and a two-pixel middle to stretch.
std::shared_ptr<Sprite> Box(float radius, const std::string& name, const std::function<float(Vector2, float, float)>& shape) {
    const int r = Pixels(radius);
    // A radius of 8 gives r = 16, a 34-pixel square and a border of 16, which leaves columns 16
    // and 17 to stretch.
    const int size = 2 * r + 2;
    const float half = static_cast<float>(size) * 0.5f;
    auto picture = Paint(size, size, [&](Vector2 p) { return shape(p, half, static_cast<float>(r)); }, name);
    return Make(std::move(picture), static_cast<float>(r));
}

}  // namespace

std::shared_ptr<Sprite> UiSprites::RoundedRect(float radius) {
    return Cached(0, radius, 0, [radius] {
        return Box(radius, "Rounded " + std::to_string(radius), [](Vector2 p, float half, float r) {
            return Cover(RoundedBox(p, Vector2(half), Vector2(half), r));
        });
    });
}

std::shared_ptr<Sprite> UiSprites::RoundedTop(float radius) {
    return Cached(1, radius, 0, [radius] {
        // The box is centred on the picture's bottom edge and reaches 2 * half above it, exactly
        // to the top, so only its upper corners fall inside the picture.
        return Box(radius, "Rounded Top " + std::to_string(radius), [](Vector2 p, float half, float r) {
            // The lower half is square: the box reaches far below the picture.
            return Cover(RoundedBox(p, Vector2(half, 0), Vector2(half, 2 * half), r));
        });
    });
}

std::shared_ptr<Sprite> UiSprites::Outline(float radius, float thickness) {
    return Cached(2, radius, thickness, [radius, thickness] {
        const float t = static_cast<float>(Pixels(thickness));
        return Box(radius, "Outline " + std::to_string(radius), [t](Vector2 p, float half, float r) {
            const float outer = Cover(RoundedBox(p, Vector2(half), Vector2(half), r));
            // The hole's radius shrinks along with its sides, from 16 to 14 for a 2-pixel line, so
            // the line is as wide round the corner as along the edge. Only r pixels are kept from
            // stretching, so the width holds while t is at most r.
            const float inner = Cover(RoundedBox(p, Vector2(half), Vector2(half - t), std::max(r - t, 0.0f)));
            return std::max(outer - inner, 0.0f);
        });
    });
}

std::shared_ptr<Sprite> UiSprites::Shadow(float radius, float blur) {
    return Cached(3, radius, blur, [radius, blur] {
        const int r = Pixels(radius), b = Pixels(blur);
        // Radius 8 and blur 4 give r = 16, b = 8, a 66-pixel picture and a border of 32: 8 outside
        // the panel's edge, 16 for the corner and 8 more for the fade inside it.
        const int size = 2 * (r + 2 * b) + 2;
        const float half = static_cast<float>(size) * 0.5f;
        auto picture = Paint(size, size, [&](Vector2 p) {
            // The panel's edge sits `blur` in from the picture's; the shadow fades out over a
            // blur either side of it.
            const float d = RoundedBox(p, Vector2(half), Vector2(half - static_cast<float>(b)), static_cast<float>(r));
            // t is 1 at b inside the edge, 0.5 on it and 0 at b outside, which is the picture's
            // rim. The cubic on the next line flattens both ends, so no line shows where the fade
            // begins.
            const float t = std::clamp((static_cast<float>(b) - d) / (2.0f * static_cast<float>(b)), 0.0f, 1.0f);
            return t * t * (3 - 2 * t);
        }, "Shadow");
        return Make(std::move(picture), static_cast<float>(r + 2 * b));
    });
}

std::shared_ptr<Sprite> UiSprites::Circle() {
    return Cached(4, 0, 0, [] {
        const int size = Pixels(32);
        const float half = static_cast<float>(size) * 0.5f;
        // The added half pixel makes the disc slightly smaller than the picture: coverage is 1 at
        // 31 pixels from the centre and 0 at 32, so the soft edge is not cut off at the rim.
        auto picture = Paint(size, size, [half](Vector2 p) { return Cover(glm::length(p - Vector2(half)) - half + 0.5f); }, "Circle");
        return Make(std::move(picture), 0);
    });
}

std::shared_ptr<Sprite> UiSprites::CheckedBox(float radius) {
    return Cached(6, radius, 0, [radius] {
        const int size = Pixels(24);
        const float s = static_cast<float>(size), half = s * 0.5f, r = static_cast<float>(Pixels(radius));
        const Vector2 a(0.26f * s, 0.52f * s), b(0.43f * s, 0.34f * s), c(0.75f * s, 0.68f * s);
        const float halfWidth = s * 0.06f;
        auto picture = Paint(size, size, [&](Vector2 p) {
            const float box = Cover(RoundedBox(p, Vector2(half), Vector2(half), r));
            // Taking the nearer of the two segments joins them into one tick with a round elbow,
            // 5.76 pixels wide in the 48-pixel picture.
            const float tick = Cover(std::min(DistanceToSegment(p, a, b), DistanceToSegment(p, b, c)) - halfWidth);
            return box * (1 - tick);
        }, "Checked Box");
        return Make(std::move(picture), 0);
    });
}

std::shared_ptr<Sprite> UiSprites::Icon(UiIcon icon) {
    return Cached(5, static_cast<float>(icon), 0, [icon] {
        struct Stroke {
            Vector2 a, b;
        };
        // In fractions of the icon, y up.
        std::vector<Stroke> strokes;
        switch (icon) {
            case UiIcon::Close: strokes = {{{0.28f, 0.28f}, {0.72f, 0.72f}}, {{0.28f, 0.72f}, {0.72f, 0.28f}}}; break;
            case UiIcon::Check: strokes = {{{0.22f, 0.52f}, {0.42f, 0.32f}}, {{0.42f, 0.32f}, {0.78f, 0.70f}}}; break;
            case UiIcon::ChevronDown: strokes = {{{0.28f, 0.60f}, {0.50f, 0.38f}}, {{0.50f, 0.38f}, {0.72f, 0.60f}}}; break;
            case UiIcon::ChevronUp: strokes = {{{0.28f, 0.40f}, {0.50f, 0.62f}}, {{0.50f, 0.62f}, {0.72f, 0.40f}}}; break;
            case UiIcon::ChevronLeft: strokes = {{{0.60f, 0.28f}, {0.38f, 0.50f}}, {{0.38f, 0.50f}, {0.60f, 0.72f}}}; break;
            case UiIcon::ChevronRight: strokes = {{{0.40f, 0.28f}, {0.62f, 0.50f}}, {{0.62f, 0.50f}, {0.40f, 0.72f}}}; break;
            case UiIcon::Plus: strokes = {{{0.25f, 0.5f}, {0.75f, 0.5f}}, {{0.5f, 0.25f}, {0.5f, 0.75f}}}; break;
            case UiIcon::Minus: strokes = {{{0.25f, 0.5f}, {0.75f, 0.5f}}}; break;
            case UiIcon::Menu:
                strokes = {{{0.25f, 0.3f}, {0.75f, 0.3f}}, {{0.25f, 0.5f}, {0.75f, 0.5f}}, {{0.25f, 0.7f}, {0.75f, 0.7f}}};
                break;
        }
        const int size = Pixels(24);
        const float s = static_cast<float>(size);
        const float halfWidth = s * 0.045f;
        auto picture = Paint(size, size, [&](Vector2 p) {
            // With no strokes, as for a value that has no case above, d stays huge and the picture
            // comes out clear.
            float d = 1e9f;
            for (const Stroke& k : strokes) d = std::min(d, DistanceToSegment(p, k.a * s, k.b * s));
            return Cover(d - halfWidth);
        }, "Icon");
        return Make(std::move(picture), 0);
    });
}

}  // namespace qx::content
