/*
 * Evaluates one polynomial curve over a fixed array of points. Init comes first, as it sets the
 * count that bounds SetPoint and both evaluators. The binomials depend on that count alone, so
 * points can move afterwards without another Init.
 */
#include "game/tentacles/Bezier.h"

#include <algorithm>

namespace game {

using engine::Vec3;

void Bezier::Init(std::span<const Vec3> points) {
    m_Count = int(std::min<size_t>(points.size(), MaxPoints));
    for (int i = 0; i < m_Count; ++i) m_Points[size_t(i)] = points[size_t(i)];
    // Row n of Pascal's triangle, n = degree.
    const int n = std::max(m_Count - 1, 0);
    float c = 1.0f;
    for (int i = 0; i <= n && i < MaxPoints; ++i) {
        m_Binomials[size_t(i)] = c;
        // Each coefficient comes from the one before it: degree 4 gives 1, 4, 6, 4, 1. Multiplying
        // before dividing keeps the quotient whole, as in 4 * 3 / 2 = 6.
        c = c * float(n - i) / float(i + 1);
    }
}

Vec3 Bezier::GetPoint(float t) const {
    if (m_Count < 2) return m_Count == 1 ? m_Points[0] : Vec3(0);
    t = std::clamp(t, 0.0f, 1.0f);
    const int n = m_Count - 1;
    const float u = 1.0f - t;
    // Powers of u from the top down, so each term needs one multiply for each factor.
    std::array<float, MaxPoints> uPow;
    uPow[size_t(n)] = 1.0f;
    for (int i = n - 1; i >= 0; --i) uPow[size_t(i)] = uPow[size_t(i + 1)] * u;
    Vec3 sum(0);
    float tPow = 1.0f;
    for (int i = 0; i <= n; ++i) {
        sum += m_Points[size_t(i)] * (m_Binomials[size_t(i)] * tPow * uPow[size_t(i)]);
        tPow *= t;
    }
    return sum;
}

Vec3 Bezier::GetPointCasteljau(float t) const {
    if (m_Count < 2) return m_Count == 1 ? m_Points[0] : Vec3(0);
    t = std::clamp(t, 0.0f, 1.0f);
    // Works on a copy because each level overwrites the points it blends.
    std::array<Vec3, MaxPoints> work = m_Points;
    for (int level = m_Count - 1; level > 0; --level)
        for (int i = 0; i < level; ++i) work[size_t(i)] = glm::mix(work[size_t(i)], work[size_t(i + 1)], t);
    return work[0];
}

}  // namespace game
