/*
 * Extracts view planes from a matrix and tests boxes and points against them, rejecting at the
 * first plane that has the shape wholly outside.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // Rows of the matrix (glm is column-major: m[col][row]).
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Inside means -w <= x <= w, so w + x and w - x must both be non-negative; likewise for y and
    // z.
    Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        Vec3 n(raw[i]);
        float len = glm::length(n);
        if (len <= 0.0f) len = 1.0f;
        f.planes[i] = {n / len, raw[i].w / len};
    }
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& p : planes) {
        // The box's reach along the normal: extents (1, 2, 3) against normal (0, 1, 0) give 2.
        float r = glm::dot(box.extents, glm::abs(p.normal));
        if (p.GetDistanceToPoint(box.center) < -r) return false;
    }
    return true;
}

bool Frustum::Contains(const Vec3& point) const {
    for (const Plane& p : planes)
        if (p.GetDistanceToPoint(point) < 0.0f) return false;
    return true;
}

}  // namespace engine
