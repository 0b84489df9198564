/*
 * Grows, tests and transforms a box held as centre and half-size; touching faces count as
 * contained or overlapping.
 */
#include "engine/core/Bounds.h"

namespace engine {

void Bounds::Encapsulate(const Vec3& point) {
    Vec3 lo = glm::min(Min(), point), hi = glm::max(Max(), point);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

bool Bounds::Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 d = glm::abs(o.center - center), reach = extents + o.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

Bounds Bounds::Transformed(const Mat4& m) const {
    Bounds out;
    out.center = Vec3(m * Vec4(center, 1.0f));
    Mat3 a(m);
    // Absolute values keep each extent non-negative: a quarter turn about z takes extents (2, 1,
    // 0) to (1, 2, 0). glm indexes by column first, so a[1][i] is row i of column 1.
    for (int i = 0; i < 3; ++i)
        out.extents[i] = std::abs(a[0][i]) * extents.x + std::abs(a[1][i]) * extents.y + std::abs(a[2][i]) * extents.z;
    return out;
}

}  // namespace engine
