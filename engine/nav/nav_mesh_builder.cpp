/*
 * Turns walkable quads and obstacle footprints into the binary data of a Detour navigation mesh.
 * The quads are rasterised into a heightfield, obstacles and the agents' clearance are cut out of
 * its compact form, and what remains becomes regions, contours, polygons and finally Detour data.
 * Each stage reads the result of earlier ones, so their order is fixed. No surfaces or no polygons
 * give an empty MeshData quietly; a failed stage also prints its name.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace engine::nav_detail {

namespace {

constexpr unsigned short kWalkableFlag = 1;

// One deleter with an overload per Recast type, since each type must go back through its own free
// function. It lets every early return below release whatever has been built so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* h) const { rcFreeHeightField(h); }
    void operator()(rcCompactHeightfield* h) const { rcFreeCompactHeightfield(h); }
    void operator()(rcContourSet* c) const { rcFreeContourSet(c); }
    void operator()(rcPolyMesh* m) const { rcFreePolyMesh(m); }
    void operator()(rcPolyMeshDetail* m) const { rcFreePolyMeshDetail(m); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, HeightfieldDeleter>;

// Recast reports its failures through the context; we name the stage.
class Context final : public rcContext {
public:
    Context() : rcContext(false) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) std::fprintf(stderr, "navigation mesh build: %s\n", msg);
    }
};

MeshData fail(const char* stage) {
    std::fprintf(stderr, "navigation mesh build failed at %s; agents stay off the mesh\n", stage);
    return {};
}

}  // namespace

MeshData buildMeshData(const NavigationDef& def, const std::vector<std::array<glm::vec3, 4>>& surfaces,
                       const std::vector<ObstacleShape>& obstacles) {
    if (surfaces.empty()) return {};
    Context ctx;

    // Two triangles per surface top face, all walkable.
    std::vector<float> verts;
    std::vector<int> tris;
    // Starting from inverted infinite bounds, the first vertex sets both corners.
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const auto& quad : surfaces) {
        const int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec3& v : quad) {
            verts.insert(verts.end(), {v.x, v.y, v.z});
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        // A fan from the first corner, so the four corners must follow each other around the quad.
        // For the second quad base is 4, giving triangles 4, 5, 6 and 4, 6, 7.
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Level ground alone would give bounds with no height. With ground at 0 and an agent height of
    // 2, the grid now spans -1 to 2.
    lo.y -= 1.f;
    hi.y += def.agentHeight;

    rcConfig cfg{};
    cfg.cs = def.cellSize;
    cfg.ch = def.cellHeight;
    cfg.walkableSlopeAngle = def.agentMaxSlope;
    // World units become whole cells, rounded to the strict side: height and radius up, climb
    // down. A climb of 0.5 with cells 0.2 high gives 2 cells, and a radius of 0.5 with cells 0.3
    // wide also gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(def.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(def.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(def.agentRadius / cfg.cs));
    // Edges of any length: an open field is a few large polygons, so a path
    // across it crosses few of them. The crowd walks each agent's path
    // polygon by polygon for its next corners every frame.
    cfg.maxEdgeLen = 0;
    cfg.maxSimplificationError = 1.3f;
    // Both areas count cells, so their size in the world follows cellSize: at 0.25, 64 cells cover
    // 4 square units and 400 cover 25.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = 6.f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, &lo.x);
    rcVcopy(cfg.bmax, &hi.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("the heightfield");
    const std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(tris.size() / 3), *solid, cfg.walkableClimb))
        return fail("rasterising the surfaces");
    // The filters must run before the compact heightfield is built, because that takes over only
    // the spans still marked walkable.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("the compact heightfield");
    solid.reset();
    // Obstacles first, so the erosion below keeps the agents' clearance
    // around them as well as along the edges of the ground. An obstacle
    // blocks spans up to an agent's height below it.
    for (const ObstacleShape& o : obstacles) {
        float poly[12];
        for (int i = 0; i < 4; ++i) {
            poly[i * 3 + 0] = o.footprint[i].x;
            poly[i * 3 + 1] = o.bottom;
            poly[i * 3 + 2] = o.footprint[i].z;
        }
        // The height range decides what is blocked; the y values in poly play no part. With an
        // agent height of 2, an obstacle whose bottom is at 1.5 blocks from -0.5 up, so ground at
        // 0 is closed, while one at 3 blocks from 1 up and agents can pass beneath it.
        rcMarkConvexPolyArea(&ctx, poly, 4, o.bottom - def.agentHeight, o.top, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
    // rcBuildRegions grows its regions from this distance field, so it has to come first, and
    // after the erosion that changes the walkable area.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("the regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("the contours");
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return fail("the polygons");
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("the detail mesh");
    if (pmesh->npolys == 0) return {};

    // Detour's query filter passes over polygons without any matching flag, so a polygon left at 0
    // could not be walked.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = def.agentHeight;
    params.walkableRadius = def.agentRadius;
    params.walkableClimb = def.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    MeshData out;
    // params only points into pmesh and dmesh, so both must live until this call returns. Detour
    // allocates the result itself, so it has to be released with dtFree.
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return fail("the Detour mesh data");
    out.polygons = pmesh->npolys;
    return out;
}

}  // namespace engine::nav_detail
