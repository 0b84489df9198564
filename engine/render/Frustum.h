// Axis-aligned bounds, planes and view volumes: the visibility tests the renderer culls
// with and game code uses to ask whether a box is on screen. Plain math, no GPU state.
#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace engine {

// A plane of points p where dot(normal, p) + distance = 0; normal points to the inside.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0.0f;
    float GetDistanceToPoint(const Vec3& p) const { return glm::dot(normal, p) + distance; }
};

// Six planes, inside facing: left, right, bottom, top, near, far.
struct Frustum {
    Plane planes[6];

    // From a view-projection matrix whose clip volume is -w..w on every axis (OpenGL).
    static Frustum FromMatrix(const Mat4& viewProjection);
    // True when some part of the box may be inside (conservative near the corners).
    bool Intersects(const Bounds& box) const;
    bool Contains(const Vec3& point) const;
};

// The same test under the names game code knows.
inline bool TestPlanesAABB(const Frustum& frustum, const Bounds& box) { return frustum.Intersects(box); }

}  // namespace engine
