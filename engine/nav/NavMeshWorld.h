// The navigation system of a world: builds one Recast navigation mesh from every
// NavMeshSource when a scene has loaded (and again on request), answers nearest-point
// and path queries, and moves the NavAgents every frame after Update (a Detour crowd).
// Recast and Detour types never appear here.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

#include <memory>
#include <vector>

namespace engine {

class NavAgent;

// The agent size the mesh is cut for, and the grid it is sampled on (metres, degrees).
struct NavMeshBuildSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;   // walkable area keeps this far from edges and obstacles
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    int maxAgents = 256;
};

struct NavMeshHit {
    Vec3 position{0};  // the nearest point on the mesh
    float distance = 0;  // from the sampled point, metres
};

class NavMeshWorld : public WorldSystem {
public:
    NavMeshWorld();
    ~NavMeshWorld() override;
    static NavMeshWorld& Of(World& world);  // added on first use

    int Order() const override { return 50; }

    NavMeshBuildSettings settings;

    // Builds now from the world's sources. False (and logged) when nothing is walkable;
    // the old mesh is then gone and agents stand still.
    bool Build(World& world);
    void RequestRebuild() { m_RebuildRequested = true; }  // at the start of the next frame
    bool IsBuilt() const;
    int PolygonCount() const;

    // The nearest mesh point within maxDistance of point; false when there is none.
    bool SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const;
    // The corner points of the shortest path (start and end included), into corners.
    // False when either end is off the mesh or no path joins them.
    bool FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    // Moves every agent by dt seconds (the frame loop calls this after Update).
    void UpdateAgents(float dt);

    void OnFrameBegin(World& world) override;
    void OnAfterUpdate(World& world) override;
    void OnSceneLoaded(World& world, Scene& scene) override;

private:
    friend class NavAgent;
    struct Impl;
    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    void PlaceAgent(NavAgent& agent, const Vec3& position);
    void ApplyParams(NavAgent& agent);
    void ApplyTarget(NavAgent& agent);

    std::unique_ptr<Impl> m_Impl;
    bool m_RebuildRequested = false;
};

}  // namespace engine
