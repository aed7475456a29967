/*
 * Turns a model into a small shaded picture with a software rasteriser. Get looks in its cache,
 * then builds the catalogue model and passes it to Draw, or falls back to a plain box. Draw has
 * Gather flatten the object tree into coloured triangles in view space, and Render fits these to
 * the picture, resolves them with a depth buffer at double size and averages the result down. View
 * space is shared by all the steps: smaller z is nearer the eye. The projection is orthographic,
 * so depth can be interpolated linearly across a triangle.
 */
#include "content/shop/ModelIcons.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "content/Catalogue.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::content {

using namespace qx::platform;

namespace {

constexpr int kSuper = 2;  // drawn at twice the size, then averaged down: smooth edges
constexpr float kMargin = 0.08f;  // of the picture, on every side

// Each triangle carries one flat colour taken from its material; Render adds the lighting.
struct Triangle {
    Vector3 a, b, c;  // in view space: x right, y up, z away from the eye
    Color color;
};

// The mean colour of a picture, once per picture.
Color MeanColor(const Texture2D& texture) {
    static std::map<const Texture2D*, Color> cache;
    if (auto it = cache.find(&texture); it != cache.end()) return it->second;
    double r = 0, g = 0, b = 0;
    // Samples a coarse grid instead of each pixel: a 256 × 256 picture gives step 8 and 32 × 32
    // samples, and anything under 64 pixels is read in full. A picture without pixels yields
    // white, which leaves the material's tint unchanged when multiplied.
    const int step = std::max(1, std::max(texture.width(), texture.height()) / 32);
    int n = 0;
    for (int y = 0; y < texture.height(); y += step) {
        for (int x = 0; x < texture.width(); x += step) {
            const Color c = texture.GetPixel(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    }
    const Color mean = n ? Color(static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1) : Color::white();
    cache.emplace(&texture, mean);
    return mean;
}

Color LookOf(const Material* material) {
    if (!material) return Color(0.7f, 0.7f, 0.7f, 1);
    Color c = material->color();
    if (auto texture = std::dynamic_pointer_cast<Texture2D>(material->mainTexture())) {
        const Color mean = MeanColor(*texture);
        c = Color(c.r * mean.r, c.g * mean.g, c.b * mean.b, c.a);
    }
    const Color glow = material->GetColor("_EmissionColor");
    return Color(std::min(1.0f, c.r + glow.r * 0.6f), std::min(1.0f, c.g + glow.g * 0.6f), std::min(1.0f, c.b + glow.b * 0.6f), c.a);
}

// Every triangle of the visible meshes under `go`, turned into the icon's view.
void Gather(const GameObject& go, const Matrix4& view, std::vector<Triangle>& out) {
    // An inactive object hides its whole subtree, whereas a missing or disabled renderer skips
    // just its own mesh and the children are still visited.
    if (!go.activeSelf()) return;
    const auto* renderer = go.GetComponent<MeshRenderer>();
    const Mesh* mesh = renderer && renderer->enabled() ? renderer->mesh() : nullptr;
    if (mesh && mesh->vertexCount() > 0) {
        const Matrix4 toView = view * go.transform().localToWorldMatrix();
        std::vector<Vector3> points;
        points.reserve(mesh->vertices().size());
        for (const Vector3& v : mesh->vertices()) points.push_back(Vector3(toView * Vector4(v, 1)));
        const auto& materials = renderer->sharedMaterials();
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            // With fewer materials than submeshes the last one is repeated: three submeshes and
            // two materials use 0, 1, 1. With none, LookOf gets null and answers grey.
            const Material* material = materials.empty() ? nullptr : materials[std::min<std::size_t>(sub, materials.size() - 1)].get();
            const Color color = LookOf(material);
            if (color.a < 0.35f) continue;  // ghosts and hints: not part of the look
            const auto& indices = mesh->GetTriangles(sub);
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                out.push_back({points[indices[i]], points[indices[i + 1]], points[indices[i + 2]], color});
            }
        }
    }
    for (const auto& child : go.children()) Gather(*child, view, out);
}

// Returns a fully clear picture for an empty list, since the bounds and the scale would mean
// nothing without points.
std::shared_ptr<Sprite> Render(std::vector<Triangle> triangles) {
    const int size = ModelIcons::kSize * kSuper;
    auto texture = Texture2D::Create(ModelIcons::kSize, ModelIcons::kSize, TextureFormat::RGBA32);
    texture->Fill(Color::clear());
    if (!triangles.empty()) {
        Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const Triangle& t : triangles) {
            for (const Vector3& p : {t.a, t.b, t.c}) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
        // One extent for both axes keeps the model's proportions, and the floor of 1e-4 prevents a
        // division by zero when all points coincide on screen.
        const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-4f});
        // The working picture is 192 pixels wide and the margins leave 84%, or 161.28. A model 2
        // wide and 1 high gets scale 80.64 and covers about 161 × 81 pixels, centred.
        const float scale = size * (1 - 2 * kMargin) / extent;
        const Vector2 middle((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
        auto toPixel = [&](const Vector3& p) {
            return Vector3((p.x - middle.x) * scale + size * 0.5f, (p.y - middle.y) * scale + size * 0.5f, p.z);
        };
        std::vector<float> depth(static_cast<std::size_t>(size) * size, std::numeric_limits<float>::max());
        std::vector<Color> colour(static_cast<std::size_t>(size) * size, Color::clear());
        // Points towards the light in view space: left, up and to the eye's side. Models are
        // therefore lit from the same direction in the picture.
        const Vector3 light = glm::normalize(Vector3(-0.45f, 0.8f, -0.4f));
        for (const Triangle& t : triangles) {
            Vector3 n = glm::cross(t.b - t.a, t.c - t.a);
            const float length = glm::length(n);
            if (length < 1e-12f) continue;
            n /= length;
            // Flipping the normal makes the lighting independent of winding order. Both sides of a
            // triangle are drawn, and the depth test decides what shows.
            if (n.z > 0) n = -n;  // the side that faces the eye
            // A face turned away from the light keeps 0.42 of its colour, and one turned straight
            // to it gets the full 1.0.
            const float lit = 0.42f + 0.58f * std::max(0.0f, glm::dot(n, light));
            const Color shade(t.color.r * lit, t.color.g * lit, t.color.b * lit, 1);
            const Vector3 a = toPixel(t.a), b = toPixel(t.b), c = toPixel(t.c);
            // Twice the signed area on screen. Its sign follows the winding and cancels in the
            // weights below, so either winding works. Edge-on triangles come out near zero and are
            // skipped before the division.
            const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::fabs(area) < 1e-9f) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                    const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                    const float w2 = 1 - w0 - w1;
                    // Weights of exactly 0 pass, so a sample on an edge shared by two triangles is
                    // not left as a gap.
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                    const std::size_t at = static_cast<std::size_t>(y) * size + x;
                    // On equal depth the triangle drawn first stays.
                    if (z >= depth[at]) continue;
                    depth[at] = z;
                    colour[at] = shade;
                }
            }
        }
        for (int y = 0; y < ModelIcons::kSize; ++y) {
            for (int x = 0; x < ModelIcons::kSize; ++x) {
                float r = 0, g = 0, b = 0, alpha = 0;
                for (int sy = 0; sy < kSuper; ++sy) {
                    for (int sx = 0; sx < kSuper; ++sx) {
                        const Color& c = colour[static_cast<std::size_t>(y * kSuper + sy) * size + x * kSuper + sx];
                        // Weighting by alpha keeps clear samples from darkening the outline. One
                        // red sample out of four gives pure red at alpha 0.25, not a dark red.
                        r += c.r * c.a;
                        g += c.g * c.a;
                        b += c.b * c.a;
                        alpha += c.a;
                    }
                }
                if (alpha <= 0) continue;
                texture->SetPixel(x, y, Color(r / alpha, g / alpha, b / alpha, alpha / (kSuper * kSuper)));
            }
        }
    }
    texture->Apply();
    auto sprite = Sprite::Create(texture);
    sprite->pixelsPerUnit = 100;
    return sprite;
}

// From the front, a little to the left and above: the side and the top show too.
Matrix4 ViewMatrix() {
    const Matrix4 yaw = glm::mat4_cast(glm::angleAxis(glm::radians(-32.0f), Vector3(0, 1, 0)));
    const Matrix4 pitch = glm::mat4_cast(glm::angleAxis(glm::radians(-24.0f), Vector3(1, 0, 0)));
    // Yaw applies first, then pitch. The up axis ends with z of about -0.41 and the left axis with
    // about -0.48, both towards the eye, which is why top and left side are visible.
    return pitch * yaw;
}

std::shared_ptr<Sprite> Fallback() {
    static std::shared_ptr<Sprite> box = [] {
        auto go = GameObject::Make("Box");
        auto& filter = go->AddComponent<MeshFilter>();
        filter.SetSharedMesh(Mesh::GetPrimitive(PrimitiveType::Cube));
        auto& renderer = go->AddComponent<MeshRenderer>();
        // Tints a copy, so the shared default material keeps its colour.
        auto material = std::make_shared<Material>(*Material::Default());
        material->SetColor(Color(0.72f, 0.55f, 0.36f, 1));
        renderer.SetSharedMaterial(material);
        return ModelIcons::Draw(*go);
    }();
    return box;
}

}  // namespace

// The inverse cancels the root's own position, rotation and scale, so the picture doesn't depend
// on where the object stands. The children's offsets within it remain.
std::shared_ptr<Sprite> ModelIcons::Draw(const GameObject& model) {
    std::vector<Triangle> triangles;
    Gather(model, ViewMatrix() * glm::inverse(model.transform().localToWorldMatrix()), triangles);
    return Render(std::move(triangles));
}

std::shared_ptr<Sprite> ModelIcons::Get(const std::string& spawnId) {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    if (auto it = cache.find(spawnId); it != cache.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (const CatalogueEntry* entry = Catalogue::Find(spawnId)) {
        try {
            if (auto model = Catalogue::Build(*entry)) sprite = Draw(*model);
        } catch (const std::exception& e) {
            Log::Warning("no shop picture of " + spawnId + ": " + e.what());
        }
    }
    // An unknown id, a null model and a caught exception all end here. The fallback is cached
    // under the id too, so a failing model isn't built again at the next request.
    if (!sprite) sprite = Fallback();
    cache.emplace(spawnId, sprite);
    return sprite;
}

}  // namespace qx::content
