/*
 * Turns box colliders into triangles, the triangles into a navigation mesh, and answers position
 * and route queries on it. CollectBoxes gathers world-space geometry, Build runs it through
 * Recast's voxel stages and hands the resulting polygons to Detour, and FindPath and
 * SamplePosition query the finished mesh. Recast's stages depend on one another's output, so their
 * order is fixed. A failed stage makes Build return null, with the intermediate data freed on the
 * way out.
 */
#include "vr/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::vr {

using namespace qx::platform;

namespace {

// Set on walkable polygons in Build and required by the query filter; the two must agree or
// queries find nothing.
constexpr unsigned short kWalkFlag = 1;
// Caps both the polygons in a route and the corners returned for it.
constexpr int kMaxPolys = 256;
constexpr int kMaxNodes = 2048;

// The builder's intermediate stages, freed however the build ends.
struct Stages {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* mesh = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    // Stages not reached are still null, which Recast's free functions accept.
    ~Stages() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(mesh);
        rcFreePolyMeshDetail(detail);
    }
};

}  // namespace

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polygons = 0;
    ~Impl() {
        // The query refers to the mesh, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because Impl must be a complete type where unique_ptr deletes it.
NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const { return impl_->polygons; }

void NavMesh::Geometry::AddBox(const Vector3 corners[8]) {
    // Corners indexed by bits: x is bit 0, y bit 1, z bit 2 (set meaning the larger side).
    const int base = static_cast<int>(vertices.size() / 3);
    for (int i = 0; i < 8; ++i) {
        vertices.push_back(corners[i].x);
        vertices.push_back(corners[i].y);
        vertices.push_back(corners[i].z);
    }
    // Each face wound counter-clockwise seen from outside, so its top faces up.
    static constexpr int kFaces[6][4] = {
        {2, 6, 7, 3},  // top
        {0, 1, 5, 4},  // bottom
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
    };
    for (const auto& f : kFaces) {
        // Splits the face along its first diagonal: the top {2, 6, 7, 3} becomes 2-6-7 and 2-7-3,
        // both keeping the winding. The winding matters because Recast takes the slope from the
        // triangle's normal, and one facing down is not walkable. The base offset skips the
        // vertices of boxes added earlier.
        for (int t : {f[0], f[1], f[2], f[0], f[2], f[3]}) triangles.push_back(base + t);
    }
}

NavMesh::Geometry NavMesh::CollectBoxes(const GameObject& root) {
    Geometry geometry;
    // Inactive children count as off, but a level still being built (nothing live yet) counts.
    for (BoxCollider* box : root.GetComponentsInChildren<BoxCollider>(true)) {
        if (box->isTrigger() || !box->enabled()) continue;
        bool shown = true;
        // Walks up from the box to just below root, so one switched-off parent hides everything
        // under it. Root's own flag is tested afterwards, and parents above root are not
        // considered.
        for (const GameObject* go = &box->gameObject(); go && go != &root; go = go->parent()) shown = shown && go->activeSelf();
        if (!shown || !root.activeSelf()) continue;
        // A body moved by physics would not stay where the mesh was cut, so its boxes are left
        // out; kinematic ones count as level geometry.
        if (Rigidbody* body = box->attachedRigidbody(); body && !body->isKinematic()) continue;
        const Transform& t = box->transform();
        const Vector3 half = box->size() * 0.5f;
        Vector3 corners[8];
        for (int i = 0; i < 8; ++i) {
            // Follows the bit order AddBox expects: i = 5 has bits 0 and 2 set, giving +x, -y, +z.
            Vector3 local(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
            // Transformed corner by corner, so a rotated or scaled box keeps its true shape.
            corners[i] = t.TransformPoint(box->center() + local);
        }
        geometry.AddBox(corners);
    }
    return geometry;
}

std::unique_ptr<NavMesh> NavMesh::Build(const Geometry& geometry, const Settings& s) {
    if (geometry.empty()) return nullptr;
    const float* verts = geometry.vertices.data();
    const int vertCount = static_cast<int>(geometry.vertices.size() / 3);
    const int* tris = geometry.triangles.data();
    const int triCount = static_cast<int>(geometry.triangles.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast wants these limits in whole cells. Height and radius round up and climb rounds down,
    // so rounding does not let the agent through a tighter gap or up a higher step. The defaults
    // give 1.8 / 0.1 = 18 cells of height, 0.4 / 0.1 = 4 of climb and 0.4 / 0.2 = 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // 12 m expressed in cells, 60 with the default cell size.
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, vertCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Stages st;
    // Zero is Recast's unwalkable area, so triangles the slope test does not mark remain
    // obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), 0);
    st.solid = rcAllocHeightfield();
    if (!st.solid || !rcCreateHeightfield(&ctx, *st.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris, triCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, tris, areas.data(), triCount, *st.solid, cfg.walkableClimb)) return nullptr;
    // The filters work on the solid spans and so must run before the compact field is built from
    // them. The first keeps low steps walkable, the next drops ledges, the last drops floors
    // without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *st.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *st.solid);

    st.compact = rcAllocCompactHeightfield();
    if (!st.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.solid, *st.compact)) return nullptr;
    // Pulls the walkable area back from walls and edges by the agent's radius, which lets routes
    // treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *st.compact)) return nullptr;
    // The region builder below reads this distance field.
    if (!rcBuildDistanceField(&ctx, *st.compact)) return nullptr;
    if (!rcBuildRegions(&ctx, *st.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    st.contours = rcAllocContourSet();
    if (!st.contours || !rcBuildContours(&ctx, *st.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *st.contours)) return nullptr;
    st.mesh = rcAllocPolyMesh();
    if (!st.mesh || !rcBuildPolyMesh(&ctx, *st.contours, cfg.maxVertsPerPoly, *st.mesh)) return nullptr;
    st.detail = rcAllocPolyMeshDetail();
    if (!st.detail || !rcBuildPolyMeshDetail(&ctx, *st.mesh, *st.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *st.detail)) return nullptr;
    if (st.mesh->npolys == 0) return nullptr;
    // Recast leaves the flags to the caller, while Detour's filter tests flags rather than areas.
    for (int i = 0; i < st.mesh->npolys; ++i) st.mesh->flags[i] = st.mesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = st.mesh->verts;
    params.vertCount = st.mesh->nverts;
    params.polys = st.mesh->polys;
    params.polyAreas = st.mesh->areas;
    params.polyFlags = st.mesh->flags;
    params.polyCount = st.mesh->npolys;
    params.nvp = st.mesh->nvp;
    params.detailMeshes = st.detail->meshes;
    params.detailVerts = st.detail->verts;
    params.detailVertsCount = st.detail->nverts;
    params.detailTris = st.detail->tris;
    params.detailTriCount = st.detail->ntris;
    // Detour takes these in metres, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, st.mesh->bmin);
    rcVcopy(params.bmax, st.mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return nullptr;

    auto impl = std::make_unique<Impl>();
    impl->mesh = dtAllocNavMesh();
    // With this flag the mesh owns the data once init succeeds; until then it has to be freed
    // here.
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    impl->query = dtAllocNavMeshQuery();
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh, kMaxNodes))) return nullptr;
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->polygons = st.mesh->npolys;
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

bool NavMesh::SamplePosition(Vector3 position, float reach, Vector3& onMesh) const {
    const float extents[3] = {reach, reach, reach};
    dtPolyRef ref = 0;
    float nearest[3];
    // The status can be a success with no polygon found, which leaves ref at 0, so both are
    // tested.
    if (dtStatusFailed(impl_->query->findNearestPoly(&position.x, extents, &impl_->filter, &ref, nearest)) || !ref) return false;
    onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
    // The search volume is a cube reaching `reach` each way, and its corners lie √3 times that far
    // off: a reach of 2 accepts points up to about 3.46 m away. onMesh is already written when
    // this test fails.
    return glm::distance(onMesh, position) <= reach * 1.7321f;
}

std::vector<Vector3> NavMesh::FindPath(Vector3 from, Vector3 to) const {
    std::vector<Vector3> corners;
    // Half-sizes of the search boxes: the start must be close to the mesh, while the goal may lie
    // up to 4 m off along each axis.
    const float near[3] = {1, 2, 1};
    const float far[3] = {4, 4, 4};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(impl_->query->findNearestPoly(&from.x, near, &impl_->filter, &startRef, start)) || !startRef) return corners;
    if (dtStatusFailed(impl_->query->findNearestPoly(&to.x, far, &impl_->filter, &endRef, end)) || !endRef) return corners;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    // Gives a chain of polygons rather than points. If the goal cannot be reached, Detour still
    // succeeds with a chain towards the polygon nearest to it.
    if (dtStatusFailed(impl_->query->findPath(startRef, endRef, start, end, &impl_->filter, polys, &polyCount, kMaxPolys)) || polyCount == 0) return corners;
    // A route that stops short ends at the nearest point of the last polygon it reached.
    if (polys[polyCount - 1] != endRef) impl_->query->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);
    float straight[kMaxPolys * 3];
    int straightCount = 0;
    // Pulls the chain tight into corner points, three floats each.
    if (dtStatusFailed(impl_->query->findStraightPath(start, end, polys, polyCount, straight, nullptr, nullptr, &straightCount, kMaxPolys))) return corners;
    corners.reserve(static_cast<std::size_t>(straightCount));
    for (int i = 0; i < straightCount; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return corners;
}

}  // namespace qx::vr
