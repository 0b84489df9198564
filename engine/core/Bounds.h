// An axis-aligned box by centre and half-size (extents >= 0): mesh and collider bounds,
// visibility tests, overlap checks.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& min, const Vec3& max) { return Bounds((min + max) * 0.5f, max - min); }

    Vec3 Center() const { return center; }
    Vec3 Extents() const { return extents; }
    Vec3 Size() const { return extents * 2.0f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    bool Contains(const Vec3& p) const;
    Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, Min(), Max()); }
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vec3& point);
    // The box that holds this one after the transform (for world-space bounds of a mesh).
    Bounds Transformed(const Mat4& matrix) const;
};

}  // namespace engine
