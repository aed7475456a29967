/*
 * Draws the icons of the in-game system in code instead of loading pictures. A shape is a function
 * that gives its coverage at a point, built from signed distances in pixels that are negative
 * inside. Paint blends a list of coloured shapes into a texture and wraps it in a sprite. The
 * public functions go through Cached, so a picture is painted on its first request and shared
 * afterwards.
 */
#include "content/os/SystemSprites.h"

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

using platform::Color;
using platform::Sprite;
using platform::Texture2D;
using platform::Vector2;

constexpr int kIcon = 64;  // pixels of an icon picture

// Signed distance to a rounded rectangle; `half` includes the corner radius. With c = 16, half = 9
// and radius 1.5, the point (27, 16) gives q = (3.5, -7.5) and a result of 3.5 - 1.5 = 2, as the
// edge lies at 25. The centre gives -7.5 - 1.5 = -9.
float Box(Vector2 p, Vector2 c, Vector2 half, float radius) {
    const Vector2 q = glm::abs(p - c) - (half - Vector2(radius));
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Distance to the nearest point of the line from a to b. Clamping t to its ends gives strokes
// round caps, and the lower bound on the divisor avoids a division by zero when a equals b.
float Segment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Turns a distance into coverage with a soft edge one pixel wide: -0.5 gives 1, 0 gives 0.5 and
// 0.5 gives 0. This holds only for distances in pixels, which is why the shapes scale their sizes
// first.
float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Draws layer over layer: each layer is a colour and the coverage of its shape at a point
// (picture pixels, y up from the bottom row).
struct Layer {
    Color color;
    // Returns 0 to 1; Paint multiplies it by the colour's alpha.
    std::function<float(Vector2)> shape;
};

std::shared_ptr<Sprite> Paint(int size, const std::vector<Layer>& layers, const std::string& name) {
    auto t = Texture2D::Create(size, size);
    t->name = name;
    t->filterMode = platform::FilterMode::Bilinear;
    t->wrapMode = platform::TextureWrapMode::Clamp;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples the middle of the pixel, so shapes placed symmetrically about size / 2 come
            // out symmetrical.
            const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            Color out = Color::clear();
            for (const Layer& layer : layers) {
                const float a = layer.shape(p) * layer.color.a;
                if (a <= 0) continue;
                // "Over", with straight alpha.
                const float alpha = a + out.a * (1 - a);
                // Dividing by the new alpha keeps the colour unmixed with the empty background.
                // White at a = 0.5 over a clear pixel gives alpha 0.5 and a channel of 0.5 / 0.5 =
                // 1, so soft edges do not darken. Over an opaque black pixel, alpha is 1 and the
                // channel 0.5.
                auto mix = [&](float src, float dst) { return alpha > 0 ? (src * a + dst * out.a * (1 - a)) / alpha : 0; };
                out = Color(mix(layer.color.r, out.r), mix(layer.color.g, out.g), mix(layer.color.b, out.b), alpha);
            }
            t->SetPixel(x, y, out);
        }
    }
    // One call after all pixels are set, before the texture is handed to the sprite.
    t->Apply();
    // The texture is moved away here, so its name and modes have to be set earlier.
    auto s = Sprite::Create(std::move(t));
    s->name = name;
    s->pixelsPerUnit = 100.0f;
    return s;
}

// The key must cover everything that changes the picture, because `make` is not run again for a
// known key. The map is static and holds its sprites until the program ends.
std::shared_ptr<Sprite> Cached(const std::string& key, const std::function<std::shared_ptr<Sprite>()>& make) {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    auto it = cache.find(key);
    // Looked up first because the arguments of emplace are evaluated in any case, which would
    // paint the picture on every call.
    if (it == cache.end()) it = cache.emplace(key, make()).first;
    return it->second;
}

// For kind "app", glyph value 1 and colour (0.2, 0.4, 1) the key is "app1/51,102,255". The kind
// keeps app and file icons with the same glyph and colour apart.
std::string Key(std::string_view kind, int glyph, Color c) {
    return std::string(kind) + std::to_string(glyph) + "/" + std::to_string(std::lround(c.r * 255)) + "," +
           std::to_string(std::lround(c.g * 255)) + "," + std::to_string(std::lround(c.b * 255));
}

// The glyph's strokes inside a square of side `s` whose bottom-left is `o`.
std::function<float(Vector2)> GlyphShape(SystemSprites::Glyph glyph, Vector2 o, float s) {
    using G = SystemSprites::Glyph;
    // Maps positions from 0 to 1 into the square. In an app icon, o is 8.96 and s is 46.08, so
    // at(0.5, 0.5) is 32, the middle of the picture. The shapes copy this helper and `w`, since
    // they are called after this function has returned.
    auto at = [o, s](float x, float y) { return o + Vector2(x, y) * s; };
    const float w = s * 0.07f;  // stroke half-width
    switch (glyph) {
        case G::Terminal:
            return [=](Vector2 p) {
                // The smaller of two distances joins two shapes. These strokes form a ">" and,
                // below, the line of a cursor.
                float d = std::min(Segment(p, at(0.2f, 0.7f), at(0.42f, 0.5f)), Segment(p, at(0.42f, 0.5f), at(0.2f, 0.3f)));
                d = std::min(d, Segment(p, at(0.5f, 0.28f), at(0.78f, 0.28f)));
                return Cover(d - w);
            };
        case G::Folder:
            return [=](Vector2 p) {
                // The body reaches up to 0.66 and the tab starts at 0.62, so the two merge into
                // one outline.
                const float body = Box(p, at(0.5f, 0.42f), Vector2(0.36f, 0.24f) * s, s * 0.05f);
                const float tab = Box(p, at(0.3f, 0.68f), Vector2(0.16f, 0.06f) * s, s * 0.04f);
                return Cover(std::min(body, tab));
            };
        // Scripts and documents share one drawing.
        case G::Document:
        case G::Script:
            return [=](Vector2 p) {
                const float page = Box(p, at(0.5f, 0.5f), Vector2(0.27f, 0.35f) * s, s * 0.04f);
                float lines = Segment(p, at(0.35f, 0.62f), at(0.65f, 0.62f));
                lines = std::min(lines, Segment(p, at(0.35f, 0.5f), at(0.65f, 0.5f)));
                lines = std::min(lines, Segment(p, at(0.35f, 0.38f), at(0.55f, 0.38f)));
                // The page in white, its lines cut out.
                return std::min(Cover(page), 1.0f - Cover(lines - w * 0.6f));
            };
        case G::Download:
            return [=](Vector2 p) {
                // A shaft and two slanted strokes that meet at its lower end make the arrow; the
                // last stroke is the line beneath it.
                float d = Segment(p, at(0.5f, 0.78f), at(0.5f, 0.36f));
                d = std::min(d, Segment(p, at(0.3f, 0.52f), at(0.5f, 0.32f)));
                d = std::min(d, Segment(p, at(0.7f, 0.52f), at(0.5f, 0.32f)));
                d = std::min(d, Segment(p, at(0.25f, 0.2f), at(0.75f, 0.2f)));
                return Cover(d - w);
            };
        case G::Picture:
            return [=](Vector2 p) {
                // The absolute value of a filled shape's distance is the distance to its edge;
                // subtracting a half-width from it leaves an outline. The other framed glyphs and
                // the window buttons do the same.
                const float frame = std::abs(Box(p, at(0.5f, 0.5f), Vector2(0.34f, 0.28f) * s, s * 0.04f)) - w * 0.7f;
                float hill = Segment(p, at(0.22f, 0.3f), at(0.42f, 0.52f));
                hill = std::min(hill, Segment(p, at(0.42f, 0.52f), at(0.56f, 0.38f)));
                hill = std::min(hill, Segment(p, at(0.56f, 0.38f), at(0.66f, 0.46f)));
                hill = std::min(hill, Segment(p, at(0.66f, 0.46f), at(0.78f, 0.32f)));
                // Without the absolute value the sun is a filled disc, not a ring.
                const float sun = glm::length(p - at(0.66f, 0.64f)) - s * 0.06f;
                return Cover(std::min({frame, hill - w * 0.7f, sun}));
            };
        case G::Disk:
            return [=](Vector2 p) {
                // A drive seen from the front: its case, a slot across it and the activity light.
                const float body = std::abs(Box(p, at(0.5f, 0.5f), Vector2(0.36f, 0.24f) * s, s * 0.06f)) - w * 0.8f;
                const float slot = Segment(p, at(0.26f, 0.5f), at(0.56f, 0.5f)) - w * 0.8f;
                const float light = glm::length(p - at(0.72f, 0.5f)) - s * 0.06f;
                return Cover(std::min({body, slot, light}));
            };
        case G::Apps:
            return [=](Vector2 p) {
                // Starts larger than any distance in the picture, so the first square replaces it.
                // The four squares are 0.24 wide with a gap of 0.08 between them.
                float d = 1e9f;
                for (float x : {0.34f, 0.66f})
                    for (float y : {0.34f, 0.66f}) d = std::min(d, Box(p, at(x, y), Vector2(0.12f) * s, s * 0.03f));
                return Cover(d);
            };
        case G::Gauge:
            return [=](Vector2 p) {
                // A dial: the upper three quarters of a ring and a needle from its middle.
                const Vector2 c = at(0.5f, 0.45f);
                // Measured from the dial's centre. Where v.y is below -|v.x|, the lower quarter,
                // the arc takes a growing positive distance that cuts the ring away. Straight
                // below the centre, at the ring's radius in an app icon, that is 0.32 * 46.08 =
                // 14.7, so nothing is drawn there.
                const Vector2 v = p - c;
                const float ring = std::abs(glm::length(v) - s * 0.32f) - w;
                const float arc = v.y < -std::abs(v.x) ? std::max(ring, -v.y - std::abs(v.x)) : ring;
                const float needle = Segment(p, c, at(0.68f, 0.62f)) - w;
                const float hub = glm::length(v) - s * 0.07f;
                return Cover(std::min({arc, needle, hub}));
            };
        case G::Chip:
            return [=](Vector2 p) {
                // A processor from above: the package, its die and two pins on each side.
                const float body = std::abs(Box(p, at(0.5f, 0.5f), Vector2(0.24f) * s, s * 0.04f)) - w * 0.8f;
                const float die = Box(p, at(0.5f, 0.5f), Vector2(0.09f) * s, s * 0.02f);
                float pins = 1e9f;
                // Each value places one pin on each of the four sides, eight in total. The inner
                // ends at 0.24 lie within the package's outline, so the pins join it.
                for (float t : {0.4f, 0.6f}) {
                    pins = std::min({pins, Segment(p, at(t, 0.1f), at(t, 0.24f)), Segment(p, at(t, 0.76f), at(t, 0.9f)),
                                     Segment(p, at(0.1f, t), at(0.24f, t)), Segment(p, at(0.76f, t), at(0.9f, t))});
                }
                return Cover(std::min({body, die, pins - w * 0.7f}));
            };
        case G::Info:
            return [=](Vector2 p) {
                const float ring = std::abs(glm::length(p - at(0.5f, 0.5f)) - s * 0.34f) - w * 0.8f;
                const float stem = Segment(p, at(0.5f, 0.3f), at(0.5f, 0.52f)) - w;
                const float dot = glm::length(p - at(0.5f, 0.66f)) - w * 1.2f;
                return Cover(std::min({ring, stem, dot}));
            };
        // Draws nothing, which leaves just the layers under the glyph.
        case G::Unknown:
            return [](Vector2) { return 0.0f; };
    }
    // Covers values outside the listed cases, so that the function still returns a callable shape.
    return [](Vector2) { return 0.0f; };
}

}  // namespace

// The comparison is exact and case-sensitive. Any other name, including an empty one, gives Apps;
// Unknown is not returned from here.
SystemSprites::Glyph SystemSprites::GlyphNamed(std::string_view name) {
    if (name == "terminal") return Glyph::Terminal;
    if (name == "folder") return Glyph::Folder;
    if (name == "document") return Glyph::Document;
    if (name == "download") return Glyph::Download;
    if (name == "picture") return Glyph::Picture;
    if (name == "script") return Glyph::Script;
    if (name == "disk") return Glyph::Disk;
    if (name == "gauge") return Glyph::Gauge;
    if (name == "chip") return Glyph::Chip;
    if (name == "info") return Glyph::Info;
    return Glyph::Apps;
}

// A rounded tile in the given colour with a white glyph. Its half-size of 0.44 * 64 = 28.16 leaves
// a margin of 3.84 pixels on each side. The outer lambda may capture by reference because Cached
// runs it before returning.
std::shared_ptr<Sprite> SystemSprites::AppIcon(Glyph glyph, Color color) {
    return Cached(Key("app", static_cast<int>(glyph), color), [&] {
        const float s = kIcon;
        const Vector2 mid(s * 0.5f);
        return Paint(kIcon,
                     {{color, [=](Vector2 p) { return Cover(Box(p, mid, Vector2(s * 0.44f), s * 0.16f)); }},
                      {Color::white(), GlyphShape(glyph, Vector2(s * 0.14f), s * 0.72f)}},
                     "App Icon");
    });
}

// Layers from back to front: the grey page edge, the white page, the coloured tile and the glyph.
// Both tile and glyph are centred at (32, 23.04), below the middle of the page.
std::shared_ptr<Sprite> SystemSprites::FileIcon(Glyph glyph, Color color) {
    return Cached(Key("file", static_cast<int>(glyph), color), [&] {
        const float s = kIcon;
        const Color edge(0.78f, 0.8f, 0.84f, 1);
        auto page = [=](Vector2 p) { return Cover(Box(p, Vector2(s * 0.5f), Vector2(s * 0.3f, s * 0.4f), s * 0.05f)); };
        // Adding 1.5 to the distance shrinks the page by 1.5 pixels all round, so that much of the
        // grey layer shows as a border.
        auto inner = [=](Vector2 p) { return Cover(Box(p, Vector2(s * 0.5f), Vector2(s * 0.3f, s * 0.4f), s * 0.05f) + 1.5f); };
        auto tile = [=](Vector2 p) { return Cover(Box(p, Vector2(s * 0.5f, s * 0.36f), Vector2(s * 0.17f), s * 0.06f)); };
        return Paint(kIcon,
                     {{edge, page}, {Color::white(), inner}, {color, tile},
                      {Color::white(), GlyphShape(glyph, Vector2(s * 0.35f, s * 0.21f), s * 0.3f)}},
                     "File Icon");
    });
}

// The same page as in FileIcon in greyer colours, without tile or glyph. It takes no parameters,
// so a fixed key is enough.
std::shared_ptr<Sprite> SystemSprites::UnknownFile() {
    return Cached("unknown", [] {
        const float s = kIcon;
        auto page = [=](Vector2 p) { return Cover(Box(p, Vector2(s * 0.5f), Vector2(s * 0.3f, s * 0.4f), s * 0.05f)); };
        auto inner = [=](Vector2 p) { return Cover(Box(p, Vector2(s * 0.5f), Vector2(s * 0.3f, s * 0.4f), s * 0.05f) + 1.5f); };
        return Paint(kIcon, {{Color(0.6f, 0.62f, 0.66f, 1), page}, {Color(0.9f, 0.91f, 0.93f, 1), inner}}, "Unknown File");
    });
}

std::shared_ptr<Sprite> SystemSprites::Maximize() {
    return Cached("maximize", [] {
        return Paint(32, {{Color::white(), [](Vector2 p) { return Cover(std::abs(Box(p, Vector2(16), Vector2(9), 1.5f)) - 1.2f); }}},
                     "Maximize");
    });
}

std::shared_ptr<Sprite> SystemSprites::Restore() {
    return Cached("restore", [] {
        return Paint(32,
                     {{Color::white(), [](Vector2 p) {
                           // The front square spans 7 to 21 across and 6 to 20 up; the back one is
                           // shifted 5 pixels right and up. Negating the front's filled distance
                           // and taking the larger value removes that area from the back square.
                           const float front = std::abs(Box(p, Vector2(14, 13), Vector2(7), 1.2f)) - 1.1f;
                           // The back square shows only where the front one does not cover it.
                           const float back = std::max(std::abs(Box(p, Vector2(19, 18), Vector2(7), 1.2f)) - 1.1f,
                                                       -(Box(p, Vector2(14, 13), Vector2(7), 1.2f) - 1.1f));
                           return Cover(std::min(front, back));
                       }}},
                     "Restore");
    });
}

}  // namespace qx::content
