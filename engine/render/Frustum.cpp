#include "engine/render/Frustum.h"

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

Bounds Bounds::Transformed(const Mat4& m) const {
    Bounds out;
    out.center = Vec3(m * Vec4(center, 1.0f));
    Mat3 a(m);
    for (int i = 0; i < 3; ++i)
        out.extents[i] = std::abs(a[0][i]) * extents.x + std::abs(a[1][i]) * extents.y + std::abs(a[2][i]) * extents.z;
    return out;
}

Frustum Frustum::FromMatrix(const Mat4& m) {
    // Rows of the matrix (glm is column-major: m[col][row]).
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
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
