// An axis-aligned box in world space: what a collider's WorldBounds returns.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    // Both corners start at the origin, so encapsulating (2, 3, 4) into a default box gives 0 to
    // (2, 3, 4), not a single point.
    Vec3 min{0};
    Vec3 max{0};

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, min, max); }
    bool Intersects(const Bounds& o) const {
        // Separation on one axis is enough to fail; the comparisons are inclusive, so boxes that
        // merely share a face intersect.
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    void Encapsulate(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

}  // namespace engine
