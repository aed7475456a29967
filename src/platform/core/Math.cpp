/*
 * Builds and takes apart rotations, steps between vectors and converts colours, on top of GLM.
 * Callers work in degrees; radians are used only inside. Euler and EulerAngles form a pair that
 * relies on the same Y, X, Z product order, so a change to one needs the matching change in the
 * other.
 */
#include "platform/core/Math.h"

namespace qx::platform {

Quaternion AngleAxis(float degrees, Vector3 axis) {
    float len = glm::length(axis);
    if (len < 1e-9f) return IdentityRotation();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
}

Quaternion Euler(Vector3 d) {
    // The rightmost factor acts first: z, then x, then y.
    return AngleAxis(d.y, Vec3::up) * AngleAxis(d.x, Vec3::right) * AngleAxis(d.z, Vec3::forward);
}

static float Wrap360(float degrees) {
    float v = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -90 becomes 270. A tiny negative plus 360 can round to exactly 360,
    // which the next line brings back to 0.
    if (v < 0) v += 360.0f;
    if (v >= 360.0f) v -= 360.0f;
    return v;
}

Vector3 EulerAngles(const Quaternion& q) {
    // R = Ry * Rx * Rz; m[col][row] in GLM.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the entry just past 1, where asin returns NaN.
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near 90 degrees of x, the y and z turns share one axis and can't be told apart, so y takes
    // the whole turn and z is 0.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    if (glm::length(forward) < 1e-9f) return IdentityRotation();
    Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: any right vector will do.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3::right : Vec3::forward, f);
    }
    r = glm::normalize(r);
    // Recomputed to be square to both; up is only a hint, while forward is kept.
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where +X, +Y and +Z go
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 delta = target - current;
    float dist = glm::length(delta);
    // The zero test prevents a division by zero when maxDistance is negative.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + delta / dist * maxDistance;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Color Color::HSVToRGB(float h, float s, float v) {
    // Hue runs from 0 to 1 and is split into six sectors: 0.5 gives sector 3 with f = 0, which at
    // full s and v is (0, 1, 1).
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    int i = static_cast<int>(std::floor(h)) % 6;
    float f = h - std::floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    v = mx;
    float d = mx - mn;
    s = mx > 0 ? d / mx : 0;
    // Greys have no hue; returning 0 also avoids dividing by zero.
    if (d <= 0) {
        h = 0;
        return;
    }
    // Adding 6 keeps the hue from going negative: (1, 0, 0.5) gives 5.5, then about 0.917.
    if (mx == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g) h = (c.b - c.r) / d + 2.0f;
    else h = (c.r - c.g) / d + 4.0f;
    h /= 6.0f;
}

}  // namespace qx::platform
