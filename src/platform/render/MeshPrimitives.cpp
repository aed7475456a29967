// The primitive shapes. Every triangle is emitted through AddTriangle, which orders its corners so
// they run clockwise seen from outside (the side the reference normal faces).
#include <array>
#include <cmath>

#include "platform/render/Mesh.h"

namespace qx::platform {

namespace {

// Gathers the vertices and indices of one shape and turns them into a Mesh. Each Create function
// adds vertices with their normals first, then joins them by index, and ends with Finish, which
// moves the arrays out and leaves the builder spent. Normals must be in place before any triangle,
// because they decide its winding; the joining code can therefore name corners in either order.
// Spheres and capsules share one ring generator, and GetPrimitive keeps one default-sized mesh of
// each shape.
struct Builder {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(Vector3 p, Vector3 n, Vector2 t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 outward = normals[a] + normals[b] + normals[c];
        const Vector3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // Swapping two corners reverses the winding. For the quad facing (0, 0, -1), the corners
        // bottom left, top left, top right give a cross product along -Z, which agrees with the
        // normals, so they stay as they are.
        if (glm::dot(face, outward) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // A flat rectangle facing n; up and right as a viewer in front of it sees them.
    void AddFace(Vector3 center, Vector3 n, Vector3 up, float halfUp, float halfRight) {
        // For n = (0, 0, -1) and up = (0, 1, 0) this gives (1, 0, 0). The two must be
        // perpendicular unit vectors, or the rectangle comes out skewed or the wrong size.
        const Vector3 right = glm::cross(n, up);  // left-handed: up × right = n
        const Vector3 u = up * halfUp, r = right * halfRight;
        // Each face gets four vertices of its own, so neighbouring faces of a box keep separate
        // normals and their edges stay sharp.
        auto bl = Add(center - u - r, n, {0, 0});
        auto tl = Add(center + u - r, n, {0, 1});
        auto tr = Add(center + u + r, n, {1, 1});
        auto br = Add(center - u + r, n, {1, 0});
        AddTriangle(bl, tl, tr);
        AddTriangle(bl, tr, br);
    }
    // Rows of a grid, each row `columns + 1` vertices, joined into quads.
    void JoinGrid(std::uint32_t first, int rows, int columns) {
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                // a and b are neighbours in one row, c and d the ones beside them in the next.
                // With 24 columns the stride is 25, so row 1, column 2 of a grid starting at 0
                // gives a = 27, b = 28, c = 52, d = 53.
                std::uint32_t a = first + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
                std::uint32_t b = a + 1, c = a + stride, d = c + 1;
                // Skip the slivers at a pole, where one edge has no length.
                if (vertices[a] != vertices[b]) AddTriangle(a, b, d);
                if (vertices[c] != vertices[d]) AddTriangle(a, d, c);
            }
        }
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        // Vertices go in before the indices: SetTriangles refuses any index at or beyond the
        // current vertex count.
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }
};

constexpr float kPi = 3.14159265358979f;

// A sphere cut at its equator, the halves `stretch` apart (a capsule; 0 for a sphere).
void AddRoundBody(Builder& b, float radius, float stretch, int longitude, int latitude) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    // A capsule needs an even latitude for its cut to fall exactly on the equator; CreateCapsule
    // passes twice the cap rings for this.
    const int half = latitude / 2;
    int rows = 0;
    for (int j = 0; j <= latitude; ++j) {
        // The equator ring appears twice for a capsule: once per half.
        const int copies = (stretch > 0 && j == half) ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            const float theta = kPi * static_cast<float>(j) / static_cast<float>(latitude);
            const bool top = j < half || (j == half && copy == 0);
            // With radius 0.5 and height 2 the stretch is 1, so the halves move by 0.5 each way
            // and the poles land at y = 1 and y = -1. The two equator rings end up 1 apart, and
            // the band between them is the straight side.
            const float shift = stretch > 0 ? (top ? stretch * 0.5f : -stretch * 0.5f) : 0.0f;
            // Runs one step past the last segment: the extra vertex sits on the first one but has
            // u = 1, so the texture does not run backwards across the seam.
            for (int i = 0; i <= longitude; ++i) {
                const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(longitude);
                Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
                if (j == 0) n = Vector3(0, 1, 0);
                // The sine of a float pi is not exactly zero, so without this the bottom ring
                // would be a tiny circle. JoinGrid compares positions exactly and would then emit
                // the slivers it means to skip.
                if (j == latitude) n = Vector3(0, -1, 0);
                float v = 1.0f - static_cast<float>(j) / static_cast<float>(latitude);
                b.Add(n * radius + Vector3(0, shift, 0), n, {static_cast<float>(i) / static_cast<float>(longitude), v});
            }
            ++rows;
        }
    }
    // There is one band fewer than rings: latitude 16 makes 17 rings and 16 bands for a sphere,
    // latitude 12 makes 14 rings and 13 bands for a capsule.
    b.JoinGrid(first, rows - 1, longitude);
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreateBox(Vector3 size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    b.AddFace({0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, h.y, h.x);
    b.AddFace({0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, h.y, h.x);
    b.AddFace({h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, h.y, h.z);
    b.AddFace({-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, h.y, h.z);
    // The top and bottom take +Z as up, because +Y is parallel to their normals and the cross
    // product in AddFace would be zero.
    b.AddFace({0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, h.z, h.x);
    b.AddFace({0, -h.y, 0}, {0, -1, 0}, {0, 0, 1}, h.z, h.x);
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int longitude, int latitude) {
    Builder b;
    // Three segments around and two bands from pole to pole are the least that enclose a volume.
    AddRoundBody(b, radius, 0, std::max(longitude, 3), std::max(latitude, 2));
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments, int capRings) {
    Builder b;
    // The height includes both caps. When it is no more than the diameter the stretch is 0 and the
    // result is a plain sphere of this radius, taller than asked if the height was smaller.
    const float stretch = std::max(height - 2 * radius, 0.0f);
    AddRoundBody(b, radius, stretch, std::max(segments, 3), std::max(capRings, 1) * 2);
    return b.Finish("Capsule");
}

// The side and the caps do not share vertices, since their normals differ along the rim: outward
// on the side, straight up or down on the caps.
std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    Builder b;
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    const std::uint32_t side = static_cast<std::uint32_t>(b.vertices.size());
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? -h : h;
        for (int i = 0; i <= segments; ++i) {
            const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            Vector3 n(std::cos(phi), 0, std::sin(phi));
            b.Add(n * radius + Vector3(0, y, 0), n, {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(row)});
        }
    }
    b.JoinGrid(side, 1, segments);
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? h : -h;
        const Vector3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
        const std::uint32_t center = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        const std::uint32_t ring = static_cast<std::uint32_t>(b.vertices.size());
        for (int i = 0; i < segments; ++i) {
            const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(phi), s = std::sin(phi);
            // Maps the cap to a circle of radius 0.5 in the middle of the texture. The mapping is
            // continuous all the way round, so unlike the side this ring needs no duplicate seam
            // vertex.
            b.Add({c * radius, y, s * radius}, n, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
        }
        for (int i = 0; i < segments; ++i) {
            // The remainder closes the ring: with 24 segments, the last triangle joins vertex 23
            // to vertex 0.
            b.AddTriangle(center, ring + static_cast<std::uint32_t>(i), ring + static_cast<std::uint32_t>((i + 1) % segments));
        }
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Mesh::CreatePlane(Vector2 size, int subdivisions) {
    Builder b;
    subdivisions = std::max(subdivisions, 1);
    for (int j = 0; j <= subdivisions; ++j) {
        for (int i = 0; i <= subdivisions; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(subdivisions);
            const float v = static_cast<float>(j) / static_cast<float>(subdivisions);
            // The y of size runs along Z. At the default size x goes from -5 at i = 0 to 5 at i =
            // 10, giving 121 vertices and 200 triangles.
            b.Add({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    }
    b.JoinGrid(0, subdivisions, subdivisions);
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Mesh::CreateQuad(Vector2 size) {
    Builder b;
    b.AddFace({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, size.y * 0.5f, size.x * 0.5f);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Mesh::GetPrimitive(PrimitiveType type) {
    // Indexed by the enum's value, so the array length must grow with PrimitiveType. Each shape is
    // built on first request, and later calls return the same mesh.
    static std::array<std::shared_ptr<Mesh>, 6> cache;
    auto& slot = cache[static_cast<std::size_t>(type)];
    if (slot) return slot;
    switch (type) {
        case PrimitiveType::Sphere: slot = CreateSphere(); break;
        case PrimitiveType::Capsule: slot = CreateCapsule(); break;
        case PrimitiveType::Cylinder: slot = CreateCylinder(); break;
        case PrimitiveType::Cube: slot = CreateBox(); break;
        case PrimitiveType::Plane: slot = CreatePlane(); break;
        case PrimitiveType::Quad: slot = CreateQuad(); break;
    }
    return slot;
}

}  // namespace qx::platform
