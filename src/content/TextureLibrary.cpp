/*
 * Paints small surface pictures, nearly all in grey, by formula and keeps each one after its first
 * use. Get looks in its cache, then in the table that ties a name to a painter function, runs the
 * painter for every pixel and stores the result. The painters draw on Hash for repeatable
 * randomness, on Noise for smooth variation and on Fbm for several layers of it, and most of them
 * pass their brightness through Grey, which clamps it.
 */
#include "content/TextureLibrary.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"

namespace qx::content {

using platform::Color;
using platform::Texture2D;

namespace {

// Side in pixels. Painters divide it by 4 and by 8, so it should stay a multiple of 8 for tiles,
// bricks and stripes to close at the edges.
constexpr int kSize = 128;

// Unsigned arithmetic wraps by definition, so overflow and negative coordinates are well defined
// and the same input gives the same value on every run.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Takes the low 24 bits, which a float holds exactly; 0xFFFFFF gives 1, so both ends of the range
// can occur.
float Hash01(int x, int y, std::uint32_t seed) { return static_cast<float>(Hash(x, y, seed) & 0xFFFFFF) / 16777215.0f; }

// Smooth value noise on a lattice of `cells` cells across the picture, wrapping at its edges so
// every picture tiles without a seam.
float Noise(float u, float v, int cells, std::uint32_t seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Adding cells before the second remainder handles negative indices: with 4 cells, -1 becomes
    // 3 and 4 becomes 0, which joins the right edge to the left.
    auto at = [&](int i, int j) { return Hash01(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    // Eases the blend so that its slope is zero at the lattice points and no creases show: 0.25
    // becomes about 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Octaves of noise, 0 to 1.
float Fbm(float u, float v, int cells, int octaves, std::uint32_t seed) {
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the cells and halves the weight: 4 cells and 3 octaves give 4, 8 and
        // 16 with weights 1, 0.5 and 0.25. Dividing by their sum, 1.75, keeps the range, so
        // octaves must be at least 1.
        sum += Noise(u, v, cells << o, seed + static_cast<std::uint32_t>(o)) * amp;
        weight += amp;
        amp *= 0.5f;
    }
    return sum / weight;
}

using Shader = std::function<Color(int x, int y)>;

Color Grey(float v) {
    v = platform::Mathf::Clamp01(v);
    return {v, v, v, 1};
}

float U(int x) { return (static_cast<float>(x) + 0.5f) / kSize; }

Color Wood(int x, int y) {
    const float u = U(x), v = U(y);
    const float warp = Fbm(u, v, 4, 3, 11) * 1.5f;
    const float rings = 0.5f + 0.5f * std::sin((v * 12 + warp) * 6.2831853f);
    const float fibre = Noise(u, v, 64, 12);
    return Grey(0.8f + 0.08f * rings + 0.08f * fibre);
}

Color Planks(int x, int y) {
    constexpr int kBoards = 4;
    const int board = y * kBoards / kSize;
    const int rowY = y - board * kSize / kBoards;
    // Each board has its joint at its own place; a seam runs between boards.
    const int joint = static_cast<int>(Hash(board, 0, 21) % kSize);
    // Shifts the picture along the board and wraps: with a joint of 100, x = 28 gives 0 and draws
    // the seam.
    const int along = (x + joint) % kSize;
    if (rowY == 0 || along < 1) return Grey(0.42f);
    const float shade = 0.9f + 0.16f * (Hash01(board, 1, 22) - 0.5f);
    const float u = U(along), v = U(y);
    const float warp = Fbm(u, v * 0.25f, 4, 2, 23 + static_cast<std::uint32_t>(board)) * 2.5f;
    const float grain = 0.5f + 0.5f * std::sin((v * 40 + warp) * 6.2831853f);
    return Grey(shade * (0.74f + 0.12f * grain + 0.08f * Noise(u, v, 64, 24)));
}

Color Fabric(int x, int y) {
    const bool over = ((x / 2) + (y / 2)) % 2 == 0;
    return Grey(0.82f + (over ? 0.06f : -0.04f) + 0.08f * (Noise(U(x), U(y), 32, 31) - 0.5f));
}

Color Carpet(int x, int y) {
    return Grey(0.74f + 0.22f * (Hash01(x, y, 41) - 0.5f) + 0.12f * (Fbm(U(x), U(y), 8, 2, 42) - 0.5f));
}

Color Tiles(int x, int y) {
    constexpr int kTile = kSize / 4;
    const int tx = x / kTile, ty = y / kTile;
    if (x % kTile < 2 || y % kTile < 2) return Grey(0.62f);
    return Grey(0.9f + 0.06f * (Hash01(tx, ty, 51) - 0.5f) + 0.04f * (Noise(U(x), U(y), 16, 52) - 0.5f));
}

Color Plaster(int x, int y) {
    return Grey(0.93f + 0.05f * (Fbm(U(x), U(y), 4, 4, 61) - 0.5f) + 0.02f * (Hash01(x, y, 62) - 0.5f));
}

Color Concrete(int x, int y) {
    float v = 0.8f + 0.14f * (Fbm(U(x), U(y), 4, 5, 71) - 0.5f) + 0.08f * (Hash01(x, y, 72) - 0.5f);
    if (Hash01(x, y, 73) > 0.995f) v -= 0.2f;
    return Grey(v);
}

Color Brick(int x, int y) {
    constexpr int kRows = 8, kCols = 4;
    const int rowHeight = kSize / kRows, brickWidth = kSize / kCols;
    const int row = y / rowHeight;
    // Odd rows move by half a brick. At x = 120 that gives 136, column 4, which wraps to 0, the
    // same brick that starts at the left edge.
    const int shifted = x + (row % 2 ? brickWidth / 2 : 0);
    const int col = (shifted / brickWidth) % kCols;
    if (y % rowHeight < 2 || shifted % brickWidth < 2) return Grey(0.92f);
    return Grey(0.72f + 0.14f * (Hash01(col, row, 81) - 0.5f) + 0.08f * (Noise(U(x), U(y), 32, 82) - 0.5f));
}

Color Marble(int x, int y) {
    const float u = U(x), v = U(y);
    const float vein = std::abs(std::sin((u * 2 + v + Fbm(u, v, 4, 4, 91) * 2.2f) * 3.1415927f * 2));
    // The sixth power narrows the dark to thin lines where the sine crosses zero: a vein of 0
    // darkens by 0.22, one of 0.5 by about 0.003.
    return Grey(0.95f - 0.22f * std::pow(1 - vein, 6.0f) - 0.04f * Fbm(u, v, 8, 3, 92));
}

Color Leaves(int x, int y) {
    const float u = U(x), v = U(y);
    const float clumps = Fbm(u, v, 8, 3, 101);
    return Grey(0.55f + 0.5f * clumps + 0.1f * (Hash01(x, y, 102) - 0.5f));
}

Color Metal(int x, int y) {
    // The first noise has a fixed u, so it varies with y alone and makes streaks along x.
    const float streak = Noise(0.37f, U(y), 128, 111) + 0.3f * Noise(U(x), U(y), 4, 113);
    return Grey(0.82f + 0.12f * (streak - 0.5f) + 0.04f * (Hash01(x, y, 112) - 0.5f));
}

Color Paper(int x, int y) { return Grey(0.96f + 0.03f * (Noise(U(x), U(y), 64, 121) - 0.5f) + 0.01f * Hash01(x, y, 122)); }

Color Stripes(int x, int) { return Grey((x / (kSize / 8)) % 2 ? 1.0f : 0.8f); }

Color Checker(int x, int y) { return Grey(((x / (kSize / 8)) + (y / (kSize / 8))) % 2 ? 1.0f : 0.75f); }

Color Grid(int x, int y) { return Grey(x % (kSize / 8) == 0 || y % (kSize / 8) == 0 ? 0.55f : 1.0f); }

// A daytime view for windows: sky with soft clouds over a hazy skyline and a band of trees.
Color Sky(int x, int y) {
    const float u = U(x), v = U(y);
    const Color zenith(0.38f, 0.6f, 0.92f), horizon(0.82f, 0.9f, 0.98f);
    Color c = Color::Lerp(horizon, zenith, platform::Mathf::Clamp01((v - 0.3f) / 0.7f));
    // Only noise above 0.52 makes cloud, and the second factor fades it out down to v = 0.4, clear
    // of the horizon.
    const float cloud = platform::Mathf::Clamp01((Fbm(u, v * 2.0f, 4, 4, 131) - 0.52f) * 4.0f) * platform::Mathf::Clamp01((v - 0.4f) * 3);
    c = Color::Lerp(c, Color(0.97f, 0.97f, 1.0f), cloud * 0.8f);
    // Buildings: columns of random heights, lit windows here and there.
    const int column = x / 6;
    const float top = 0.22f + 0.18f * Hash01(column, 0, 132);
    if (v < top) {
        c = Color(0.56f, 0.62f, 0.72f);
        if (x % 6 > 1 && y % 5 > 2 && Hash01(x / 3, y / 5, 133) > 0.7f) c = Color(0.74f, 0.78f, 0.84f);
    }
    const float trees = 0.12f + 0.06f * Fbm(u, 0.5f, 16, 2, 134);
    // Drawn after the buildings to cover their feet: the trees end by 0.18, while roofs start at
    // 0.22.
    if (v < trees) c = Color(0.24f, 0.4f, 0.26f) * (0.8f + 0.3f * Noise(u, v, 32, 135));
    c.a = 1;
    return c;
}

const std::map<std::string, Shader, std::less<>>& Shaders() {
    // The transparent comparator lets a string_view be looked up without building a string. A new
    // picture needs its painter and an entry here.
    static const std::map<std::string, Shader, std::less<>> shaders = {
        {"wood", Wood},       {"planks", Planks},     {"fabric", Fabric},   {"carpet", Carpet},
        {"tiles", Tiles},     {"plaster", Plaster},   {"concrete", Concrete}, {"brick", Brick},
        {"marble", Marble},   {"leaves", Leaves},     {"metal", Metal},     {"paper", Paper},
        {"stripes", Stripes}, {"checker", Checker},   {"grid", Grid},       {"sky", Sky},
    };
    return shaders;
}

}  // namespace

std::shared_ptr<Texture2D> TextureLibrary::Get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const auto& shaders = Shaders();
    auto shader = shaders.find(name);
    // Unknown names are not cached, so each request for one warns again.
    if (shader == shaders.end()) {
        platform::Log::Warning("no generated texture named '" + std::string(name) + "'");
        return nullptr;
    }
    auto t = Texture2D::Create(kSize, kSize, platform::TextureFormat::RGB24);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) t->SetPixel(x, y, shader->second(x, y));
    t->filterMode = platform::FilterMode::Bilinear;
    t->Apply();
    // The cache keeps a reference, so a picture lives until the program ends even when no model
    // uses it.
    cache.emplace(std::string(name), t);
    return t;
}

// Checks the table without painting anything.
bool TextureLibrary::Has(std::string_view name) { return Shaders().count(name) > 0; }

std::vector<std::string> TextureLibrary::Names() {
    std::vector<std::string> out;
    // The map is ordered, so names come out alphabetically.
    for (const auto& [name, shader] : Shaders()) out.push_back(name);
    return out;
}

}  // namespace qx::content
