/*
 * Paints toolbar icons at run time instead of loading them. An icon becomes a list of shapes in a
 * unit square, the distance from each pixel centre to the nearest shape becomes that pixel's
 * alpha, and the result is wrapped in a sprite. Callers come in through ToolIconSprite, which
 * paints an icon on its first request and returns the same shared sprite from then on. A new icon
 * needs an enum value and a case in Draw; the painting code does not change.
 */
#include "content/ToolIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "content/ui/UiSprites.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace qx::content {

using namespace qx::platform;

namespace {

constexpr int kSize = 48;             // pixels: 24 units at two pixels per unit
// Because this is half the width, a line comes out 2 × 0.045 × 48 ≈ 4.3 pixels thick.
constexpr float kStroke = 0.045f;     // half the stroke width, of the icon's size

// A drawing in the unit square (y up): segments, circles (rings or discs) and boxes.
struct Drawing {
    struct Segment {
        Vector2 a, b;
    };
    struct Circle {
        Vector2 c;
        float r;
        bool filled;
    };
    // half holds half extents, so centre {0.5, 0.34} with half {0.24, 0.17} covers x 0.26 to 0.74
    // and y 0.17 to 0.51.
    struct Box {
        Vector2 c, half;
        bool filled;
    };
    std::vector<Segment> segments;
    std::vector<Circle> circles;
    std::vector<Box> boxes;

    // Distance from p to the nearest ink (≤ 0 inside).
    float Distance(Vector2 p) const {
        // Starts far away, so a drawing without shapes ends up fully clear. Taking the minimum
        // over the shapes unites them, which makes their order irrelevant.
        float d = 1e9f;
        for (const Segment& s : segments) {
            const Vector2 ab = s.b - s.a;
            // Projects p onto the segment and clamps to its ends, which gives round caps. For the
            // bar from x 0.31 to 0.53, a point at x 0.6 on the same height gets t = 1.32, clamped
            // to 1, and lies 0.07 - 0.045 = 0.025 outside the ink. The lower bound on the divisor
            // lets a segment of zero length draw a dot instead of dividing by zero.
            const float t = std::clamp(glm::dot(p - s.a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
            d = std::min(d, glm::length(p - (s.a + ab * t)) - kStroke);
        }
        for (const Circle& c : circles) {
            const float r = glm::length(p - c.c) - c.r;
            // A disc uses the signed distance as it is. A ring folds it with fabs, so ink lies on
            // both sides of the radius: 0.24 is inked from 0.195 to 0.285.
            d = std::min(d, c.filled ? r : std::fabs(r) - kStroke);
        }
        for (const Box& b : boxes) {
            const Vector2 q = glm::abs(p - b.c) - b.half;
            // Outside the box the first term is the distance to the nearest edge or corner and the
            // second is zero. Inside, the first is zero and the second is the negative distance to
            // the nearest edge: at the centre of a box with half {0.24, 0.17} it gives -0.17.
            const float outside = glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f);
            d = std::min(d, b.filled ? outside : std::fabs(outside) - kStroke);
        }
        return d;
    }
};

Drawing Draw(ToolIcon icon) {
    Drawing d;
    // The diagonal that turns an "on" picture into its "off" one, so both share the shapes before
    // it.
    auto slash = [&d] { d.segments.push_back({{0.18f, 0.18f}, {0.82f, 0.82f}}); };
    switch (icon) {
        case ToolIcon::ZoomIn:
        case ToolIcon::ZoomOut:
            d.circles.push_back({{0.42f, 0.58f}, 0.24f, false});
            d.segments.push_back({{0.6f, 0.4f}, {0.82f, 0.18f}});
            d.segments.push_back({{0.31f, 0.58f}, {0.53f, 0.58f}});
            // The upright crosses the bar at the lens centre {0.42, 0.58} and turns the minus into
            // a plus.
            if (icon == ToolIcon::ZoomIn) d.segments.push_back({{0.42f, 0.47f}, {0.42f, 0.69f}});
            break;
        case ToolIcon::Lock:
        case ToolIcon::Unlock: {
            d.boxes.push_back({{0.5f, 0.34f}, {0.24f, 0.17f}, true});
            // Raises the shackle for the open lock. The left leg moves as a whole and starts at
            // 0.6, clear of the body's top edge at 0.51, while the right leg keeps its foot at 0.5
            // and only grows longer, so the shackle still hangs on one side.
            const float lift = icon == ToolIcon::Unlock ? 0.1f : 0.0f;
            d.segments.push_back({{0.34f, 0.5f + lift}, {0.34f, 0.64f + lift}});
            d.segments.push_back({{0.66f, 0.5f}, {0.66f, 0.64f + lift}});
            // The legs stand at 0.5 ± 0.16, the ring's radius, so they run into its sides without
            // a step.
            d.circles.push_back({{0.5f, 0.64f + lift}, 0.16f, false});
            break;
        }
        case ToolIcon::Remove:  // a hammer
            d.boxes.push_back({{0.42f, 0.7f}, {0.24f, 0.09f}, true});
            d.segments.push_back({{0.5f, 0.62f}, {0.5f, 0.16f}});
            break;
        case ToolIcon::Select:  // a plug with its cable
            d.boxes.push_back({{0.5f, 0.5f}, {0.16f, 0.12f}, true});
            d.segments.push_back({{0.42f, 0.62f}, {0.42f, 0.8f}});
            d.segments.push_back({{0.58f, 0.62f}, {0.58f, 0.8f}});
            d.segments.push_back({{0.5f, 0.38f}, {0.5f, 0.16f}});
            break;
        case ToolIcon::SelectMonitor:
            d.boxes.push_back({{0.5f, 0.58f}, {0.32f, 0.21f}, false});
            d.segments.push_back({{0.5f, 0.37f}, {0.5f, 0.24f}});
            d.segments.push_back({{0.32f, 0.2f}, {0.68f, 0.2f}});
            break;
        case ToolIcon::SelectCase:
            d.boxes.push_back({{0.5f, 0.5f}, {0.19f, 0.32f}, false});
            d.circles.push_back({{0.5f, 0.7f}, 0.05f, true});
            d.segments.push_back({{0.4f, 0.4f}, {0.6f, 0.4f}});
            break;
        case ToolIcon::AutoOn:
        case ToolIcon::AutoOff:
            d.circles.push_back({{0.5f, 0.5f}, 0.26f, false});
            // Both strokes of the arrow head start at {0.76, 0.5}, the rightmost point of the ring
            // (0.5 + 0.26).
            d.segments.push_back({{0.76f, 0.5f}, {0.86f, 0.62f}});
            d.segments.push_back({{0.76f, 0.5f}, {0.64f, 0.6f}});
            if (icon == ToolIcon::AutoOff) slash();
            break;
        case ToolIcon::WiringOn:
        case ToolIcon::WiringOff:
            d.circles.push_back({{0.26f, 0.3f}, 0.09f, true});
            d.circles.push_back({{0.74f, 0.7f}, 0.09f, true});
            d.segments.push_back({{0.26f, 0.3f}, {0.5f, 0.3f}});
            d.segments.push_back({{0.5f, 0.3f}, {0.5f, 0.7f}});
            d.segments.push_back({{0.5f, 0.7f}, {0.74f, 0.7f}});
            if (icon == ToolIcon::WiringOff) slash();
            break;
        case ToolIcon::Run:  // two chevrons forward
            d.segments.push_back({{0.28f, 0.28f}, {0.46f, 0.5f}});
            d.segments.push_back({{0.46f, 0.5f}, {0.28f, 0.72f}});
            d.segments.push_back({{0.52f, 0.28f}, {0.7f, 0.5f}});
            d.segments.push_back({{0.7f, 0.5f}, {0.52f, 0.72f}});
            break;
    }
    // A value without a case leaves the drawing empty, which paints as a clear picture.
    return d;
}

std::shared_ptr<Sprite> Paint(ToolIcon icon) {
    const Drawing drawing = Draw(icon);
    auto texture = Texture2D::Create(kSize, kSize);
    texture->name = "Tool Icon";
    texture->filterMode = FilterMode::Bilinear;
    texture->wrapMode = TextureWrapMode::Clamp;
    const float s = static_cast<float>(kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres, so the picture is not shifted by half a pixel. Row 0 is
            // the bottom of the unit square.
            const Vector2 p((static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s);
            // Turns the distance into pixels and spreads the edge over one pixel: half a pixel
            // inside is opaque, on the edge is 0.5, half a pixel outside is clear. A distance of
            // 0.005 is 0.24 pixels and gives alpha 0.26.
            const float a = std::clamp(0.5f - drawing.Distance(p) * s, 0.0f, 1.0f);
            // Clear pixels are white as well, so bilinear filtering across an edge does not mix in
            // a dark fringe.
            texture->SetPixel32(x, y, Color32(255, 255, 255, Color32::ToByte(a)));
        }
    }
    texture->Apply();
    auto sprite = Sprite::Create(std::move(texture));
    sprite->name = "Tool Icon";
    sprite->pixelsPerUnit = UiSprites::kPixelsPerUnit;
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> ToolIconSprite(ToolIcon icon) {
    static std::map<ToolIcon, std::shared_ptr<Sprite>> cache;
    auto it = cache.find(icon);
    // Paint runs on a miss only. The map keeps its own shared pointer, so a sprite outlives the
    // images that show it.
    if (it == cache.end()) it = cache.emplace(icon, Paint(icon)).first;
    return it->second;
}

}  // namespace qx::content
