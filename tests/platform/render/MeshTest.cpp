/*
 * Checks the generated primitive meshes and the editing rules of Mesh and MeshFilter. A table
 * pairs each builder with its expected size, and the same geometric checks run over each entry:
 * winding against normals, normal length and direction, and centred bounds. The single tests cover
 * refused index lists, submeshes, the ids and versions of copies, and a filter that replaces its
 * shared mesh with a private one on first use.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

using namespace qx::platform;

namespace {

struct PrimitiveCase {
    const char* name;
    // A plain function pointer, so the table's lambdas must capture nothing; arguments such as the
    // box size are written inside them.
    std::shared_ptr<Mesh> (*build)();
    // A zero marks a flat axis, and the outward check on normals skips such shapes.
    Vector3 size;
};

const PrimitiveCase kPrimitives[] = {
    {"Box", [] { return Mesh::CreateBox({1, 2, 3}); }, {1, 2, 3}},
    {"Sphere", [] { return Mesh::CreateSphere(); }, {1, 1, 1}},
    {"Cylinder", [] { return Mesh::CreateCylinder(); }, {1, 2, 1}},
    {"Capsule", [] { return Mesh::CreateCapsule(); }, {1, 2, 1}},
    {"Plane", [] { return Mesh::CreatePlane(); }, {10, 0, 10}},
    {"Quad", [] { return Mesh::CreateQuad(); }, {1, 1, 0}},
};

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitive, TrianglesRunClockwiseSeenFromWhereTheirNormalsPoint) {
    auto mesh = GetParam().build();
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    // The loop indexes normals by vertex number, so a mismatch has to stop the test here.
    ASSERT_EQ(n.size(), v.size());
    ASSERT_FALSE(t.empty());
    int wrong = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        // Points to the side from which the corners run clockwise. With (0,0,0), (0,1,0), (1,1,0)
        // the product is (0,0,-1), towards a viewer who looks along +Z with x to the right.
        Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
        // Summing the three vertex normals evens out smooth shapes, where each corner points
        // elsewhere; only the sign counts, so nothing is normalised.
        if (glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_P(Primitive, NormalsAreUnitLengthAndPointAwayFromTheCentre) {
    auto mesh = GetParam().build();
    for (std::size_t i = 0; i < mesh->vertices().size(); ++i) {
        const Vector3 n = mesh->normals()[i];
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // Flat shapes face one way; solid ones face outwards.
        if (GetParam().size.x > 0 && GetParam().size.y > 0 && GetParam().size.z > 0) {
            // The shapes are centred on the origin, so a vertex's position serves as its outward
            // direction.
            EXPECT_GE(glm::dot(n, mesh->vertices()[i]), 0.0f) << GetParam().name << " vertex " << i;
        }
    }
}

TEST_P(Primitive, BoundsMatchTheDocumentedSize) {
    auto mesh = GetParam().build();
    const Vector3 size = mesh->bounds().size();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(size[axis], GetParam().size[axis], 1e-4f) << axis;
    EXPECT_NEAR(glm::length(mesh->bounds().center), 0.0f, 1e-4f);
    EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
}

INSTANTIATE_TEST_SUITE_P(Shapes, Primitive, ::testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, TheQuadFacesACameraLookingAlongForward) {
    auto quad = Mesh::CreateQuad();
    for (const Vector3& n : quad->normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(Mesh, RecalculatedNormalsOfABoxPointOutwards) {
    auto box = Mesh::CreateBox();
    // Recalculating on a copy leaves the box's own normals as the reference.
    auto copy = std::make_shared<Mesh>(*box);
    copy->RecalculateNormals();
    for (std::size_t i = 0; i < copy->normals().size(); ++i) EXPECT_NEAR(glm::dot(copy->normals()[i], box->normals()[i]), 1.0f, 1e-5f);
}

TEST(Mesh, BadIndicesAreRefusedAndTheOldListKept) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    m.SetTriangles({0, 1, 2});
    LogRecorder log;
    // Three separate reasons to refuse: index 3 with only vertices 0 to 2, two indices that make
    // no whole triangle, and a submesh that does not exist. Each logs one error.
    m.SetTriangles({0, 1, 3});
    m.SetTriangles({0, 1});
    m.SetTriangles({0, 1, 2}, 4);
    EXPECT_EQ(m.triangles(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(Mesh, SubMeshesKeepTheirOwnIndices) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    // The count comes first, since writing to a submesh that does not exist is refused.
    m.SetSubMeshCount(2);
    m.SetTriangles({0, 1, 2}, 0);
    m.SetTriangles({0, 2, 3}, 1);
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.GetTriangles(1), (std::vector<std::uint32_t>{0, 2, 3}));
    // Reading past the end is clamped to the last submesh, unlike writing, which is refused.
    EXPECT_EQ(m.GetTriangles(7), m.GetTriangles(1)) << "beyond the last: the last";
}

TEST(Mesh, CopiesHaveIdsOfTheirOwnAndChangesCount) {
    auto box = Mesh::CreateBox();
    Mesh copy(*box);
    EXPECT_NE(copy.meshId(), box->meshId());
    auto v = copy.version();
    // Setting the same vertices still raises the version; contents are not compared.
    copy.SetVertices(copy.vertices());
    EXPECT_GT(copy.version(), v);
}

TEST(MeshFilter, MeshCopiesTheSharedOneOnFirstUse) {
    MeshFilter f(Mesh::GetPrimitive(PrimitiveType::Cube));
    auto own = f.mesh();
    // The primitive cube is shared, so edits through mesh() must go to a copy.
    EXPECT_NE(own, Mesh::GetPrimitive(PrimitiveType::Cube));
    EXPECT_EQ(f.mesh(), own);
    EXPECT_EQ(f.sharedMesh(), own);
}

}  // namespace
