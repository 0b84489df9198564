// Marks geometry for the navigation mesh: a box (its top is walkable, its sides block)
// or a flat quad (walkable), both centred on the object and turned with it. A source
// flagged as an obstacle adds no walkable surface; its footprint (the box, extended down
// to the ground and up by its height) is carved out of the walkable area, with the
// agents' radius kept clear around it. Sources are read when the mesh is built (at scene
// load and on request), not every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class NavSourceShape : uint8_t { Box, Quad };

class NavMeshSource : public Component {
public:
    NavMeshSource() = default;
    NavMeshSource(NavSourceShape shape, const Vec3& size, bool obstacle = false)
        : shape(shape), size(size), isObstacle(obstacle) {}

    NavSourceShape shape = NavSourceShape::Quad;
    Vec3 size{10, 1, 10};    // local units (scaled by the object); a quad uses x and z
    bool isObstacle = false;  // the obstacle flag: carve out instead of adding
};

}  // namespace engine
