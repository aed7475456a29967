/*
 * Turns an image and a rectangle into textured quads. SourceOf works out which part of which
 * texture is sampled, and BuildImageQuads hands that Source to the drawing mode of the image's
 * type, which appends to the caller's vector. Upright pieces go through Push, which drops empty
 * ones; radial sweeps are worked out in a unit square that Mapper carries over to the rectangle
 * and the texture. Nothing is kept between calls.
 */
#include "platform/ui/render/detail/ImageQuads.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"

namespace qx::platform::detail {
namespace {

// What an image samples, worked out once per image.
struct Source {
    const Texture* texture = nullptr;
    Vector2 uv0{0, 0}, uv1{1, 1};   // the picture's corners in the texture
    Vector2 size{0, 0};             // its own size in canvas units (0: none)
    Vector4 border{0, 0, 0, 0};     // left, bottom, right, top in canvas units
    Vector4 borderUv{0, 0, 0, 0};   // the same as texture fractions
};

// A sprite with a texture wins over the image's own texture. With neither, the defaults stay: null
// texture, full 0..1 coordinates, no size, no border.
Source SourceOf(const Image& image) {
    Source s;
    if (const Sprite* sprite = image.sprite().get(); sprite && sprite->texture) {
        const Texture2D& t = *sprite->texture;
        const Vector4 r = sprite->textureRect();
        const float w = static_cast<float>(std::max(t.width(), 1)), h = static_cast<float>(std::max(t.height(), 1));
        // At 50 pixels per unit this is 100 / 50 = 2, so a 32-pixel sprite is 64 units wide. A
        // pixelsPerUnit of zero or less counts as the reference and gives 1.
        const float unitsPerPixel = kReferencePixelsPerUnit / (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : kReferencePixelsPerUnit);
        s.texture = &t;
        s.uv0 = {r.x / w, r.y / h};
        s.uv1 = {(r.x + r.z) / w, (r.y + r.w) / h};
        s.size = Vector2(r.z, r.w) * unitsPerPixel;
        s.border = sprite->border * unitsPerPixel;
        s.borderUv = {sprite->border.x / w, sprite->border.y / h, sprite->border.z / w, sprite->border.w / h};
    } else if (const Texture2D* t = image.texture().get()) {
        const Rect& uv = image.uvRect();
        s.texture = t;
        s.uv0 = uv.min();
        s.uv1 = uv.max();
        s.size = {static_cast<float>(t->width()) * uv.width, static_cast<float>(t->height()) * uv.height};
    }
    return s;
}

void Push(std::vector<UiQuad>& out, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1) {
    // The negated comparisons also drop NaN corners, along with empty and inverted rectangles.
    if (!(p1.x > p0.x) || !(p1.y > p0.y)) return;
    out.push_back({{{p0.x, p0.y}, {p0.x, p1.y}, {p1.x, p1.y}, {p1.x, p0.y}},
                   {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}}});
}

// The largest rectangle of the picture's proportions centred in rect.
Rect Fit(const Rect& rect, Vector2 size) {
    if (!(size.x > 0) || !(size.y > 0) || rect.empty()) return rect;
    // The smaller ratio keeps both sides inside: a 50 x 50 picture in 200 x 100 gets min(4, 2) = 2
    // and becomes 100 x 100.
    const float scale = std::min(rect.width / size.x, rect.height / size.y);
    const Vector2 fitted = size * scale;
    const Vector2 c = rect.center();
    return Rect(c.x - fitted.x * 0.5f, c.y - fitted.y * 0.5f, fitted.x, fitted.y);
}

void Sliced(const Source& s, const Rect& rect, std::vector<UiQuad>& out) {
    Vector4 b = s.border;
    // Borders wider than the rectangle shrink together, so the corners still meet.
    const float across = b.x + b.z, down = b.y + b.w;
    // The sum is taken before shrinking, so both sides scale alike: borders of 20 and 40 in a
    // width of 30 become 10 and 20, which leaves the middle column no width.
    if (across > rect.width && across > 0) {
        b.x *= rect.width / across;
        b.z *= rect.width / across;
    }
    if (down > rect.height && down > 0) {
        b.y *= rect.height / down;
        b.w *= rect.height / down;
    }
    const float xs[4] = {rect.xMin(), rect.xMin() + b.x, rect.xMax() - b.z, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + b.y, rect.yMax() - b.w, rect.yMax()};
    // The texture cuts use the full border even when the drawn one shrank, so the border art is
    // squeezed into the smaller corner, not cropped.
    const float us[4] = {s.uv0.x, s.uv0.x + s.borderUv.x, s.uv1.x - s.borderUv.z, s.uv1.x};
    const float vs[4] = {s.uv0.y, s.uv0.y + s.borderUv.y, s.uv1.y - s.borderUv.w, s.uv1.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Push(out, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]}, {us[column + 1], vs[row + 1]});
        }
    }
}

// Returns false before adding anything, so the caller can stretch a single quad instead. Tiles
// start at the bottom-left; the last column and row are cut at the far edges.
bool Tiled(const Source& s, const Rect& rect, std::vector<UiQuad>& out) {
    if (!(s.size.x > 0) || !(s.size.y > 0)) return false;
    const float nx = std::ceil(rect.width / s.size.x), ny = std::ceil(rect.height / s.size.y);
    // Counted in floats, so a huge number cannot overflow an int, and NaN is refused too. Tiles of
    // 64 over 6400 x 6400 would be 100 * 100 = 10000, above the limit.
    if (!(nx * ny <= static_cast<float>(kMaxTiles))) return false;
    for (float y = rect.yMin(); y < rect.yMax(); y += s.size.y) {
        const float y1 = std::min(y + s.size.y, rect.yMax());
        const float v1 = s.uv0.y + (s.uv1.y - s.uv0.y) * (y1 - y) / s.size.y;
        for (float x = rect.xMin(); x < rect.xMax(); x += s.size.x) {
            const float x1 = std::min(x + s.size.x, rect.xMax());
            // A cut tile samples only its share: tiles of 64 over a width of 100 leave a last one
            // of 36, which takes 36 / 64 = 0.5625 of the texture span.
            const float u1 = s.uv0.x + (s.uv1.x - s.uv0.x) * (x1 - x) / s.size.x;
            Push(out, {x, y}, {x1, y1}, s.uv0, {u1, v1});
        }
    }
    return true;
}

// A point of the unit square (0..1 across the rectangle) in place and in the texture.
struct Mapper {
    Rect rect;
    Vector2 uv0, uv1;
    Vector2 Position(Vector2 n) const { return rect.min() + n * rect.size(); }
    Vector2 Uv(Vector2 n) const { return uv0 + n * (uv1 - uv0); }
};

// Where a ray from the centre at this angle leaves the unit square.
Vector2 Edge(float radians) {
    const Vector2 d(std::cos(radians), std::sin(radians));
    // The larger component meets its side first. 0 degrees gives (1, 0.5), the middle of the right
    // side; 45 degrees gives the corner (1, 1).
    const float reach = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return Vector2(0.5f) + d * reach;
}

void PushPolygon(std::vector<UiQuad>& out, const Mapper& m, const Vector2 (&n)[4]) {
    UiQuad q;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = m.Position(n[i]);
        q.uv[i] = m.Uv(n[i]);
    }
    out.push_back(q);
}

// The sweep is cut along the square's quarters (each from one axis to the next, with a corner
// half-way), so every piece is a triangle or a quad with the centre as one corner.
void Radial(const Mapper& m, float amount, int origin, bool clockwise, std::vector<UiQuad>& out) {
    constexpr float kQuarter = 90.0f;
    // Origins count from the bottom: bottom, right, top, left; angles run anticlockwise from +x.
    const float starts[4] = {270, 0, 90, 180};
    const float start = starts[std::clamp(origin, 0, 3)];
    const float sweep = 360.0f * amount;
    const float from = clockwise ? start - sweep : start;
    const float to = clockwise ? start : start + sweep;
    // The sweep can begin as low as -360 and end as high as 630, so the quarters are also tried
    // one turn back and one turn ahead.
    for (int shift = -1; shift <= 1; ++shift) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            const float q0 = static_cast<float>(quarter) * kQuarter + static_cast<float>(shift) * 360.0f;
            // Clockwise from the top with amount 0.25, start and sweep are both 90, so the range
            // is 0 to 90 and only the first quarter at shift 0 overlaps it.
            const float s = std::max(from, q0), e = std::min(to, q0 + kQuarter);
            if (!(e > s)) continue;
            const float corner = q0 + kQuarter * 0.5f;
            const Vector2 ps = Edge(glm::radians(s)), pe = Edge(glm::radians(e));
            const Vector2 centre(0.5f);
            // A piece that passes the square's corner needs it as a fourth point; a straight edge
            // from ps to pe would cut it off.
            if (s < corner && corner < e) {
                const Vector2 c = Edge(glm::radians(corner));
                PushPolygon(out, m, {centre, ps, c, pe});
            } else {
                PushPolygon(out, m, {centre, ps, pe, pe});
            }
        }
    }
}

// Crops the picture instead of squeezing it: corners and texture coordinates move by the same
// fraction. At 0.25 from the left, a 200-unit rectangle is drawn 50 wide with the left quarter of
// the picture.
void Filled(const Image& image, const Source& s, const Rect& rect, std::vector<UiQuad>& out) {
    const float amount = Mathf::Clamp01(image.fillAmount());
    if (!(amount > 0)) return;
    const int origin = image.fillOrigin();
    Vector2 p0 = rect.min(), p1 = rect.max(), uv0 = s.uv0, uv1 = s.uv1;
    switch (image.fillMethod()) {
        case Image::FillMethod::Horizontal:
            if (origin == 0) {
                p1.x = p0.x + rect.width * amount;
                uv1.x = uv0.x + (s.uv1.x - s.uv0.x) * amount;
            } else {
                p0.x = p1.x - rect.width * amount;
                uv0.x = uv1.x - (s.uv1.x - s.uv0.x) * amount;
            }
            Push(out, p0, p1, uv0, uv1);
            return;
        case Image::FillMethod::Vertical:
            if (origin == 0) {
                p1.y = p0.y + rect.height * amount;
                uv1.y = uv0.y + (s.uv1.y - s.uv0.y) * amount;
            } else {
                p0.y = p1.y - rect.height * amount;
                uv0.y = uv1.y - (s.uv1.y - s.uv0.y) * amount;
            }
            Push(out, p0, p1, uv0, uv1);
            return;
        case Image::FillMethod::Radial360:
            // A full sweep needs no cutting, so one quad replaces the pieces.
            if (amount >= 1) {
                Push(out, p0, p1, uv0, uv1);
                return;
            }
            Radial(Mapper{rect, s.uv0, s.uv1}, amount, origin, image.fillClockwise(), out);
            return;
    }
}

}  // namespace

const Texture* BuildImageQuads(const Image& image, const Rect& rect, std::vector<UiQuad>& out) {
    const Source s = SourceOf(image);
    // Sliced and tiled images use the whole rectangle whatever preserveAspect says.
    const Rect area = image.preserveAspect() && (image.type() == Image::Type::Simple || image.type() == Image::Type::Filled)
                          ? Fit(rect, s.size)
                          : rect;
    switch (image.type()) {
        case Image::Type::Simple:
            Push(out, area.min(), area.max(), s.uv0, s.uv1);
            break;
        case Image::Type::Sliced:
            // With no border only the middle piece would be left, so one quad does. An image's own
            // texture has no border here and takes this way too.
            if (s.border == Vector4(0)) Push(out, area.min(), area.max(), s.uv0, s.uv1);
            else Sliced(s, area, out);
            break;
        case Image::Type::Tiled:
            if (!Tiled(s, area, out)) Push(out, area.min(), area.max(), s.uv0, s.uv1);
            break;
        case Image::Type::Filled:
            Filled(image, s, area, out);
            break;
    }
    return s.texture;
}

}  // namespace qx::platform::detail
