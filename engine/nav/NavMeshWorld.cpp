/*
 * Builds a Recast mesh from the world's enabled sources, packs it for Detour and drives the agents
 * over it with a Detour crowd. Build discards the old mesh, query and crowd before making new
 * ones, then places the registered agents again by handle; agents that registered before there was
 * a mesh get their place in the same way. Each frame UpdateAgents passes hand-made moves, changed
 * parameters and stopping distances to the crowd, steps it, and copies positions and headings back
 * to the transforms. Component setters store values or goals, and PlaceAgent, ApplyParams and
 * ApplyTarget carry these into the crowd when the agent has an index there.
 */
#include "engine/nav/NavMeshWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr int MaxPathPolys = 256;
constexpr float SnapExtents[3] = {2.0f, 4.0f, 2.0f};  // how far agents and goals are pulled onto the mesh
constexpr float ArriveTolerance = 0.1f;
// How far an agent looks for neighbours to steer around, in radii.
constexpr float CollisionQueryRadii = 8.0f;

// The sampled avoidance of each level (Low, Medium, High): velocity samples in rings of
// directions around the desired velocity, refined `depth` times. The defaults of Detour's
// crowd (7 directions, 2 rings, depth 5: 71 samples) cost a third of a busy free-world frame.
void SetAvoidanceLevels(dtCrowd& crowd) {
    // Each pass tries divs x rings velocities plus the centre of the pattern, and depth is the
    // number of passes: Low is 5 x 2 + 1 = 11, Medium the same twice (22), High (7 x 2 + 1) x 3 =
    // 45.
    struct Level {
        unsigned char divs, rings, depth;
    };
    const Level levels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}};
    for (int i = 0; i < 3; ++i) {
        // Starts from a copy of the crowd's own set, so the weights and the time horizon keep
        // their defaults. The array order must match NavAvoidance without None, because ParamsOf
        // selects a set by level minus one.
        dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(i);
        params.adaptiveDivs = levels[i].divs;
        params.adaptiveRings = levels[i].rings;
        params.adaptiveDepth = levels[i].depth;
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

// Owns one Recast allocation and frees it with the matching function.
template <typename T, void (*Free)(T*)>
struct RecastPtr {
    // May be null after a failed allocation; Build tests it through operator bool before use.
    // Copying is deleted so that one owner frees the pointer, on early returns from Build as well.
    T* p = nullptr;
    RecastPtr(T* value) : p(value) {}  // NOLINT
    ~RecastPtr() {
        if (p) Free(p);
    }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    explicit operator bool() const { return p != nullptr; }
};

// Triangles of the walkable sources in world space.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    // Starts inverted, so the first vertex sets both corners. Build takes the grid bounds from
    // these.
    Vec3 min{std::numeric_limits<float>::max()}, max{-std::numeric_limits<float>::max()};

    int AddVertex(const Vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        min = glm::min(min, v);
        max = glm::max(max, v);
        return int(verts.size() / 3) - 1;
    }
    // Winds the triangle so its normal points away from `inside`.
    void AddTriangle(int a, int b, int c, const Vec3& inside) {
        // The winding matters because Recast judges slope by the normal and treats a face that
        // points down as not walkable. For a = (-1,0,-1), b = (1,0,-1), c = (1,0,1) the cross
        // product is (0,-4,0); with `inside` at (0,-1,0) the dot product is -4, so b and c are
        // swapped and the normal points up.
        auto at = [this](int i) { return Vec3(verts[size_t(i) * 3], verts[size_t(i) * 3 + 1], verts[size_t(i) * 3 + 2]); };
        Vec3 n = glm::cross(at(b) - at(a), at(c) - at(a));
        Vec3 centroid = (at(a) + at(b) + at(c)) / 3.0f;
        if (glm::dot(n, centroid - inside) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
};

// The ground area of an obstacle, in the point layout that Recast's convex area marking reads; the
// height range is given apart from the corners.
struct Footprint {
    float xz[12];  // four corners, x y z each (y unused)
    float ymin, ymax;
};

void AddSource(const NavMeshSource& source, Geometry& geometry, std::vector<Footprint>& obstacles) {
    const Transform& t = source.GetTransform();
    Vec3 half = source.size * 0.5f;
    if (source.isObstacle) {
        Footprint f;
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // The highest of all eight transformed corners, so a tilted box blocks up to its highest
        // point. The outline itself comes from the four bottom corners.
        float top = -std::numeric_limits<float>::max();
        for (int i = 0; i < 4; ++i) {
            Vec3 p = t.TransformPoint(Vec3(corners[i].x * half.x, -half.y, corners[i].y * half.z));
            Vec3 q = t.TransformPoint(Vec3(corners[i].x * half.x, half.y, corners[i].y * half.z));
            f.xz[i * 3] = p.x;
            f.xz[i * 3 + 1] = p.y;
            f.xz[i * 3 + 2] = p.z;
            top = std::max(top, std::max(p.y, q.y));
        }
        // Build raises this to the floor of the grid before marking.
        f.ymin = -std::numeric_limits<float>::max();  // down to the ground, whatever its height
        f.ymax = top;
        obstacles.push_back(f);
        return;
    }
    Vec3 centre = t.Position();
    if (source.shape == NavSourceShape::Quad) {
        int v[4];
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) v[i] = geometry.AddVertex(t.TransformPoint(Vec3(corners[i].x * half.x, 0, corners[i].y * half.z)));
        // A point under the quad along its own up axis, so both triangles face the quad's up side.
        // A quad turned upside down therefore faces down and gives no walkable surface.
        Vec3 below = centre - t.Up();
        geometry.AddTriangle(v[0], v[1], v[2], below);
        geometry.AddTriangle(v[0], v[2], v[3], below);
        return;
    }
    int v[8];
    // The bits of i choose the side on each axis: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5
    // (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        Vec3 local((i & 1 ? 1 : -1) * half.x, (i & 2 ? 1 : -1) * half.y, (i & 4 ? 1 : -1) * half.z);
        v[i] = geometry.AddVertex(t.TransformPoint(local));
    }
    // Each row goes around one face, so cutting it along its first and third corner gives two
    // triangles that cover it: -z, +z, bottom, top, -x, +x. The direction of a row does not
    // matter, since AddTriangle turns the triangles away from the centre.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        geometry.AddTriangle(v[f[0]], v[f[1]], v[f[2]], centre);
        geometry.AddTriangle(v[f[0]], v[f[2]], v[f[3]], centre);
    }
}

float Dist(const float* a, const float* b) {
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Holds the Detour objects and the list of registered agents. Clear leaves the list alone, which
// is how agents survive a rebuild.
struct NavMeshWorld::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    int polygons = 0;
    std::vector<HandleId> agents;  // registered, in registration order
    // Scratch buffers for FindPath, mutable because it is const. All calls on one world share
    // them, so two must not run at the same time.
    mutable dtPolyRef path[MaxPathPolys];
    mutable float straight[MaxPathPolys * 3];

    ~Impl() { Clear(); }
    void Clear() {
        // The crowd and the query both refer to the mesh, so they are freed before it. Nulling the
        // pointers makes a second Clear, such as the one in the destructor, do nothing.
        if (crowd) dtFreeCrowd(crowd);
        if (query) dtFreeNavMeshQuery(query);
        if (mesh) dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
        polygons = 0;
    }
    // Finds the closest mesh point in a box around p; extents are half sizes, so SnapExtents
    // reaches 2 m to each side and 4 m up and down. Detour can report success without finding a
    // polygon, hence the test for ref 0. `nearest` is written only on success.
    bool Nearest(const Vec3& p, const float* extents, dtPolyRef& ref, Vec3& nearest) const {
        if (!query) return false;
        float pt[3] = {p.x, p.y, p.z}, out[3];
        ref = 0;
        if (dtStatusFailed(query->findNearestPoly(pt, extents, &filter, &ref, out)) || ref == 0) return false;
        nearest = Vec3(out[0], out[1], out[2]);
        return true;
    }
};

NavMeshWorld::NavMeshWorld() : m_Impl(std::make_unique<Impl>()) {}
NavMeshWorld::~NavMeshWorld() = default;

NavMeshWorld& NavMeshWorld::Of(World& world) {
    if (auto* existing = world.GetSystem<NavMeshWorld>()) return *existing;
    return world.AddSystem<NavMeshWorld>();
}

// Build clears everything when a later step fails, so a mesh here also means a query and a crowd.
bool NavMeshWorld::IsBuilt() const { return m_Impl->mesh != nullptr; }
int NavMeshWorld::PolygonCount() const { return m_Impl->polygons; }

bool NavMeshWorld::Build(World& world) {
    Impl& s = *m_Impl;
    // Agents leave the old crowd; they rejoin the new one below.
    for (HandleId id : s.agents)
        if (auto* agent = static_cast<NavAgent*>(HandleTable::Resolve(id))) agent->m_Index = -1;
    // Done before any check that can fail, so a failed build leaves no mesh. The indices were
    // reset above because they belong to the crowd freed here.
    s.Clear();

    std::vector<NavMeshSource*> sources;
    world.FindObjectsOfType(sources);
    Geometry geometry;
    std::vector<Footprint> obstacles;
    for (NavMeshSource* source : sources)
        if (source->IsActiveAndEnabled()) AddSource(*source, geometry, obstacles);
    if (geometry.tris.empty()) {
        Log::Info("NavMesh: no walkable source in the scene; agents will not move");
        return false;
    }

    const NavMeshBuildSettings& st = settings;
    rcConfig cfg{};
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = st.agentMaxSlope;
    // Recast counts these limits in cells. Height and radius round up so clearance is not less
    // than asked, and climb rounds down so agents do not step higher than allowed. With the
    // defaults: 2.0 / 0.1 = 20 cells high, 0.4 / 0.1 = 4 of climb, 0.4 / 0.2 = 2 of radius.
    cfg.walkableHeight = int(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(st.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(st.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells: at the default 0.2 m grid, 64 cells are 2.56 square metres and 400 are
    // 16. Isolated regions below the first are dropped; regions below the second are merged into
    // neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is the most vertices per polygon that Detour accepts.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    // One cell of margin around the geometry, and on top room for an agent plus four cell heights:
    // 2.0 + 0.4 = 2.4 m with the defaults. Obstacles do not widen the grid, as there is nothing to
    // carve outside the walkable sources.
    Vec3 lo = geometry.min - Vec3(cfg.cs), hi = geometry.max + Vec3(cfg.cs, cfg.ch * 4 + st.agentHeight, cfg.cs);
    rcVcopy(cfg.bmin, &lo.x);
    rcVcopy(cfg.bmax, &hi.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Recast's own logging and timers are off, so a failed step shows only as the error logged
    // below.
    rcContext ctx(false);
    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    int nverts = int(geometry.verts.size() / 3), ntris = int(geometry.tris.size() / 3);
    // Zero is Recast's null area. Marking changes only the triangles that are flat enough and
    // leaves the others as they are, so they must start at zero.
    std::vector<unsigned char> areas(size_t(ntris), 0);
    // From here on `ok` links the steps: each runs only if all before it succeeded, so none reads
    // a null or half-built input.
    bool ok = solid && rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(), nverts, geometry.tris.data(), ntris,
                                areas.data());
        ok = rcRasterizeTriangles(&ctx, geometry.verts.data(), nverts, geometry.tris.data(), areas.data(), ntris, *solid,
                                  cfg.walkableClimb);
    }
    if (ok) {
        // The first filter can make spans walkable (low steps within the climb limit), while the
        // next two take away ledges and places with too little headroom. It has to run first, or
        // spans it adds would escape those checks.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    }
    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    ok = ok && chf && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    if (ok) {
        // Obstacles first, so eroding by the agent radius keeps agents clear of them too.
        for (const Footprint& f : obstacles)
            rcMarkConvexPolyArea(&ctx, f.xz, 4, std::max(f.ymin, cfg.bmin[1]), f.ymax, RC_NULL_AREA, *chf);
        // Eroding takes the agent radius off the rim of the area, so an agent's centre may go up
        // to the edge of the mesh. The regions are grown from the distance field, so that comes
        // before them. The border size is 0 because the whole world is a single tile.
        ok = rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
             rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    }
    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    ok = ok && contours && rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours);
    RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    ok = ok && pmesh && rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh);
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    ok = ok && dmesh && rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // A run can succeed and still give no polygons, for example when obstacles cover all the
    // ground. `ok` is tested first, since pmesh may be null when it is false.
    if (!ok || pmesh->npolys == 0) {
        Log::Error("NavMesh: building from {} sources failed (nothing walkable left?)", sources.size());
        return false;
    }
    // Every filter rejects polygons whose flags are 0.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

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
    // These three are in metres, unlike the cell counts in cfg.
    params.walkableHeight = st.agentHeight;
    params.walkableRadius = st.agentRadius;
    params.walkableClimb = st.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("NavMesh: Detour could not pack the mesh ({} polygons)", pmesh->npolys);
        return false;
    }
    // With DT_TILE_FREE_DATA a loaded mesh owns `data` and frees it along with itself.
    s.mesh = dtAllocNavMesh();
    if (!s.mesh || dtStatusFailed(s.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        s.Clear();
        Log::Error("NavMesh: Detour could not load the mesh");
        return false;
    }
    s.query = dtAllocNavMeshQuery();
    s.crowd = dtAllocCrowd();
    // 2048 is the number of search nodes. A search that runs out of them returns only part of a
    // path, which FindPath reports as false.
    if (!s.query || dtStatusFailed(s.query->init(s.mesh, 2048)) || !s.crowd ||
        !s.crowd->init(std::max(1, st.maxAgents), std::max(2.0f, st.agentRadius * 4), s.mesh)) {
        s.Clear();
        Log::Error("NavMesh: out of memory for the query or the crowd");
        return false;
    }
    // Must follow the crowd's init, which fills the parameter sets with Detour's defaults.
    SetAvoidanceLevels(*s.crowd);
    s.filter.setIncludeFlags(0xFFFF);
    s.filter.setExcludeFlags(0);
    s.polygons = pmesh->npolys;

    // Places agents from their present transforms. PlaceAgent also requests a kept goal again, so
    // agents walk on after a rebuild.
    for (HandleId id : s.agents)
        if (auto* agent = static_cast<NavAgent*>(HandleTable::Resolve(id))) PlaceAgent(*agent, agent->GetTransform().Position());
    return true;
}

bool NavMeshWorld::SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const {
    // Written this way round to reject NaN as well as negative distances.
    if (!(maxDistance >= 0)) return false;
    // A distance of 0 still needs a box with some size to search. The check below uses the
    // caller's distance, so the hit is not loosened by it.
    float r = std::max(maxDistance, 1e-3f);
    float extents[3] = {r, r, r};
    dtPolyRef ref;
    Vec3 nearest;
    if (!m_Impl->Nearest(point, extents, ref, nearest)) return false;
    // The search covers a box: points in its corners can be farther than the radius.
    float d = glm::length(nearest - point);
    // With a distance of 1, a point at offset (1,1,1) lies inside the box but is 1.73 m away, so
    // it is refused.
    if (d > maxDistance) return false;
    hit.position = nearest;
    hit.distance = d;
    return true;
}

bool NavMeshWorld::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    const Impl& s = *m_Impl;
    dtPolyRef startRef, endRef;
    Vec3 start, end;
    // Both ends are snapped first, so the first and last corners can differ from the points passed
    // in.
    if (!s.Nearest(from, SnapExtents, startRef, start) || !s.Nearest(to, SnapExtents, endRef, end)) return false;
    int count = 0;
    s.query->findPath(startRef, endRef, &start.x, &end.x, &s.filter, s.path, &count, MaxPathPolys);
    // Detour returns the path to the closest polygon it reached when it cannot get to the goal, so
    // the last polygon has to be compared. A path cut off at MaxPathPolys fails here too.
    if (count == 0 || s.path[count - 1] != endRef) return false;  // no path, or only part of one
    int straightCount = 0;
    // Pulls the path tight through the row of polygons, leaving only the points where it bends,
    // plus both ends.
    s.query->findStraightPath(&start.x, &end.x, s.path, count, s.straight, nullptr, nullptr, &straightCount, MaxPathPolys);
    for (int i = 0; i < straightCount; ++i) corners.emplace_back(s.straight[i * 3], s.straight[i * 3 + 1], s.straight[i * 3 + 2]);
    return straightCount > 0;
}

// ---- agents ----

void NavMeshWorld::AddAgent(NavAgent& agent) {
    if (agent.m_Registered) return;
    agent.m_Registered = true;
    // The handle is stored instead of a pointer, so an agent that no longer exists resolves to
    // null in the loops. Without a crowd the agent only registers, and Build places it later.
    m_Impl->agents.push_back(agent.Handle());
    if (m_Impl->crowd) PlaceAgent(agent, agent.GetTransform().Position());
}

void NavMeshWorld::RemoveAgent(NavAgent& agent) {
    // OnDisable and OnDestroy both come here, so the second call must do nothing. The goal stays
    // in the agent, and enabling it again resumes the walk through PlaceAgent.
    if (!agent.m_Registered) return;
    agent.m_Registered = false;
    if (agent.m_Index >= 0 && m_Impl->crowd) m_Impl->crowd->removeAgent(agent.m_Index);
    agent.m_Index = -1;
    auto& list = m_Impl->agents;
    list.erase(std::remove(list.begin(), list.end(), agent.Handle()), list.end());
}

// Translates the component's values for the crowd. The radius here serves steering among agents;
// the clearance from walls was cut into the mesh with the settings' agentRadius and does not
// change with it.
static dtCrowdAgentParams ParamsOf(const NavAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = agent.Radius();
    p.height = agent.Height();
    p.maxAcceleration = agent.Acceleration();
    p.maxSpeed = agent.Speed();
    // With the default radius of 0.5 m, neighbours count within 4 m and the path is straightened
    // up to 15 m ahead.
    p.collisionQueryRange = agent.Radius() * CollisionQueryRadii;
    p.pathOptimizationRange = agent.Radius() * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
    if (agent.Avoidance() != NavAvoidance::None) {
        // Shortcuts along the corridor too: a path that looks straight, where it is seen.
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        // Low is 1 and becomes set 0, High is 3 and becomes set 2. None would give -1, but it
        // never gets here and leaves the avoidance flag off.
        p.obstacleAvoidanceType = uint8_t(int(agent.Avoidance()) - 1);  // the crowd's parameter sets below
    }
    p.separationWeight = 2.0f;
    return p;
}


void NavMeshWorld::PlaceAgent(NavAgent& agent, const Vec3& position) {
    Impl& s = *m_Impl;
    // Leaves the crowd first, so a teleported agent starts afresh. If the new position has no mesh
    // near it, the agent stays out with index -1 and its transform is not touched.
    if (agent.m_Index >= 0 && s.crowd) s.crowd->removeAgent(agent.m_Index);
    agent.m_Index = -1;
    dtPolyRef ref;
    Vec3 nearest;
    if (!s.crowd || !s.Nearest(position, SnapExtents, ref, nearest)) {
        Log::WarningOnce("NavAgent.offmesh", "NavAgent: an agent is not near the navigation mesh; it stands still");
        return;
    }
    dtCrowdAgentParams params = ParamsOf(agent);
    int index = s.crowd->addAgent(&nearest.x, &params);
    if (index < 0) {
        Log::WarningOnce("NavAgent.full", "NavAgent: the crowd is full; raise NavMeshBuildSettings::maxAgents");
        return;
    }
    agent.m_Index = index;
    agent.m_ParamsDirty = false;
    agent.GetTransform().SetPosition(nearest);
    // Read back from the transform, so UpdateAgents later compares like with like. The failed
    // exits above leave m_Written alone, so an agent whose transform differs from it is tried
    // again each frame.
    agent.m_Written = agent.GetTransform().Position();
    ApplyTarget(agent);
}

void NavMeshWorld::ApplyParams(NavAgent& agent) {
    // Cleared for agents off the mesh too; nothing is lost, because PlaceAgent reads all values
    // again when it adds them.
    agent.m_ParamsDirty = false;
    if (agent.m_Index < 0 || !m_Impl->crowd) return;
    dtCrowdAgentParams params = ParamsOf(agent);
    m_Impl->crowd->updateAgentParameters(agent.m_Index, &params);
}

// Turns the stored goal and the stopped flag into a crowd request. It does nothing off the mesh,
// and PlaceAgent calls it once the agent has an index. The goal's polygon is looked up each time,
// since a reference from an earlier mesh would be meaningless.
void NavMeshWorld::ApplyTarget(NavAgent& agent) {
    Impl& s = *m_Impl;
    if (agent.m_Index < 0 || !s.crowd) return;
    if (!agent.m_HasDestination || agent.m_IsStopped) {
        s.crowd->resetMoveTarget(agent.m_Index);
        return;
    }
    dtPolyRef ref;
    Vec3 nearest;
    if (s.Nearest(agent.m_Destination, SnapExtents, ref, nearest)) s.crowd->requestMoveTarget(agent.m_Index, ref, &nearest.x);
}

void NavMeshWorld::UpdateAgents(float dt) {
    Impl& s = *m_Impl;
    if (!s.crowd || dt <= 0) return;
    for (HandleId id : s.agents) {
        auto* agent = static_cast<NavAgent*>(HandleTable::Resolve(id));
        if (!agent) continue;
        Vec3 p = agent->GetTransform().Position();
        // The 1 mm tolerance keeps rounding in the transform from passing for a teleport. This
        // comes first, because it may change the index that the next steps use.
        if (glm::length(p - agent->m_Written) > 1e-3f) PlaceAgent(*agent, p);  // moved by hand: teleport
        if (agent->m_ParamsDirty) ApplyParams(*agent);
        // Stopping distance: halt once the rest of the path is that short.
        if (agent->m_Index >= 0 && agent->m_HasDestination && !agent->m_IsStopped && agent->m_StoppingDistance > 0 &&
            agent->RemainingDistance() <= agent->m_StoppingDistance)
            s.crowd->resetMoveTarget(agent->m_Index);
    }
    // New goals start their path search in this step, and it must lie between the two loops: the
    // first feeds it, the second reads its results.
    s.crowd->update(dt, nullptr);
    for (HandleId id : s.agents) {
        auto* agent = static_cast<NavAgent*>(HandleTable::Resolve(id));
        if (!agent || agent->m_Index < 0) continue;
        const dtCrowdAgent* ag = s.crowd->getAgent(agent->m_Index);
        Transform& t = agent->GetTransform();
        t.SetPosition(Vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
        agent->m_Written = t.Position();
        // The vertical part is dropped so that slopes do not tilt the object. Below 0.05 m/s the
        // direction is too unsteady to face. At 120 degrees per second and 60 frames per second a
        // turn is at most 2 degrees a frame.
        Vec3 v(ag->vel[0], 0, ag->vel[2]);
        if (agent->updateRotation && glm::length(v) > 0.05f)
            t.SetRotation(math::RotateTowards(t.Rotation(), math::LookRotation(v), agent->m_AngularSpeed * dt));
    }
}

void NavMeshWorld::OnFrameBegin(World& world) {
    if (!m_RebuildRequested) return;
    // Cleared before building, so a failed build is not repeated every frame. Several requests
    // within a frame lead to one build.
    m_RebuildRequested = false;
    Build(world);
}

void NavMeshWorld::OnAfterUpdate(World& world) { UpdateAgents(world.GetTime().deltaTime); }

void NavMeshWorld::OnSceneLoaded(World& world, Scene&) { Build(world); }

// ---- NavAgent ----

void NavAgent::Awake() { m_Nav = &NavMeshWorld::Of(GetWorld()); }
// Needs the m_Nav set in Awake; without it the agent does not register.
void NavAgent::OnEnable() {
    if (m_Nav) m_Nav->AddAgent(*this);
}
void NavAgent::OnDisable() {
    if (m_Nav) m_Nav->RemoveAgent(*this);
}
void NavAgent::OnDestroy() {
    if (m_Nav) m_Nav->RemoveAgent(*this);
}

// With a mesh the snapped point is kept, so distances are measured to a place the agent can reach.
// Without one the raw target is kept and accepted, and Build requests it later. A stopped agent
// stores the goal but does not set off.
bool NavAgent::SetDestination(const Vec3& target) {
    if (m_Nav && m_Nav->IsBuilt()) {
        dtPolyRef ref;
        Vec3 nearest;
        if (!m_Nav->m_Impl->Nearest(target, SnapExtents, ref, nearest)) return false;
        m_Destination = nearest;
    } else {
        m_Destination = target;  // snapped once the mesh exists
    }
    m_HasDestination = true;
    if (m_Nav) m_Nav->ApplyTarget(*this);
    return true;
}

void NavAgent::ResetPath() {
    m_HasDestination = false;
    if (m_Nav) m_Nav->ApplyTarget(*this);
}

void NavAgent::SetAvoidance(NavAvoidance avoidance) {
    if (avoidance == m_Avoidance) return;
    m_Avoidance = avoidance;
    m_ParamsDirty = true;
}

// Like the other setters that mark the parameters dirty, this reaches the crowd at the next
// UpdateAgents, so several changes in one frame cost one update.
void NavAgent::SetSpeed(float v) {
    m_Speed = std::max(0.0f, v);
    m_ParamsDirty = true;
}
void NavAgent::SetAcceleration(float a) {
    m_Acceleration = std::max(0.0f, a);
    m_ParamsDirty = true;
}
void NavAgent::SetRadius(float r) {
    // The neighbour and path ranges in ParamsOf are multiples of the radius, so 0 would shrink
    // them to nothing.
    m_Radius = std::max(0.01f, r);
    m_ParamsDirty = true;
}
void NavAgent::SetHeight(float h) {
    m_Height = std::max(0.01f, h);
    m_ParamsDirty = true;
}

void NavAgent::SetStopped(bool stopped) {
    if (stopped == m_IsStopped) return;
    m_IsStopped = stopped;
    if (m_Nav) m_Nav->ApplyTarget(*this);
}

float NavAgent::RemainingDistance() const {
    if (!m_HasDestination) return 0;
    Vec3 position = GetTransform().Position();
    if (m_Index < 0 || !m_Nav || !m_Nav->m_Impl->crowd) return glm::length(m_Destination - position);
    const dtCrowdAgent* ag = m_Nav->m_Impl->crowd->getAgent(m_Index);
    // Covers a path still being computed and an agent halted by its stopping distance, whose crowd
    // target has been reset. No corners are usable then, so the straight line stands in.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
        return glm::length(m_Destination - Vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
    // The crowd keeps only the next few corners. Legs of 3 m and 4 m give 7 when the last corner
    // is the goal; otherwise the straight line from that corner to the target is added, so on a
    // long winding path the sum can be less than the real walk.
    float d = Dist(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i) d += Dist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    const float* last = &ag->cornerVerts[(ag->ncorners - 1) * 3];
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += Dist(last, &ag->targetPos[0]);
    return d;
}

bool NavAgent::IsPathPending() const {
    // A stopped agent has no target in the crowd, so nothing is pending until it resumes.
    if (!m_HasDestination || m_IsStopped || m_Index < 0 || !m_Nav || !m_Nav->m_Impl->crowd) return false;
    unsigned char state = m_Nav->m_Impl->crowd->getAgent(m_Index)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavAgent::HasArrived() const {
    // A pending path is excluded because its distance is a straight line, which could look short
    // through a wall. Stopping distances under 0.1 m count as 0.1, since an agent rarely ends
    // exactly on its goal.
    return m_HasDestination && !IsPathPending() && RemainingDistance() <= std::max(m_StoppingDistance, ArriveTolerance);
}

Vec3 NavAgent::Velocity() const {
    if (m_Index < 0 || !m_Nav || !m_Nav->m_Impl->crowd) return Vec3(0);
    const dtCrowdAgent* ag = m_Nav->m_Impl->crowd->getAgent(m_Index);
    return Vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
}

bool NavAgent::Warp(const Vec3& position) {
    // Without a mesh the object still moves, unsnapped, and Build places the agent from there.
    // With one, a kept goal is requested again from the new place; if no mesh is near, the agent
    // has already left the crowd and stands still.
    if (!m_Nav || !m_Nav->IsBuilt()) {
        GetTransform().SetPosition(position);
        return false;
    }
    m_Nav->PlaceAgent(*this, position);
    return m_Index >= 0;
}

}  // namespace engine
