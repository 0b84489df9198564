/*
 * Turns a list of points into a curve and a table of running arc lengths, then maps a travelled
 * fraction back to a position. Both Build overloads store the points and call RebuildLengths,
 * which samples EvaluateSegment. Evaluate searches that table and hands the segment and local
 * parameter it finds back to EvaluateSegment, so it depends on a table built from the current
 * points.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine {

void CatmullRomPath::Build(const Vec3& start, std::span<const Vec3> waypoints, int resolution) {
    m_Points.clear();
    m_Points.push_back(start);
    m_Points.insert(m_Points.end(), waypoints.begin(), waypoints.end());
    RebuildLengths(resolution);
}

void CatmullRomPath::Build(std::span<const Vec3> points, int resolution) {
    m_Points.assign(points.begin(), points.end());
    RebuildLengths(resolution);
}

Vec3 CatmullRomPath::EvaluateSegment(int segment, float t) const {
    const int n = int(m_Points.size());
    if (n == 0) return Vec3(0);
    if (n == 1) return m_Points[0];
    segment = std::clamp(segment, 0, n - 2);
    const Vec3& p1 = m_Points[size_t(segment)];
    const Vec3& p2 = m_Points[size_t(segment + 1)];
    // With no neighbour, the missing point is reflected: p1 = 0 and p2 = 4 give p0 = -4. Two
    // points thus make a straight line.
    const Vec3 p0 = segment > 0 ? m_Points[size_t(segment - 1)] : p1 + (p1 - p2);
    const Vec3 p3 = segment + 2 < n ? m_Points[size_t(segment + 2)] : p2 + (p2 - p1);
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

void CatmullRomPath::RebuildLengths(int resolution) {
    m_Resolution = std::clamp(resolution, 1, 100);
    m_Lengths.clear();
    m_Length = 0.0f;
    const int segments = int(m_Points.size()) - 1;
    // The leading zero is stored even for an empty path. A full table has segments * m_Resolution
    // + 1 entries.
    m_Lengths.push_back(0.0f);
    if (segments < 1) return;
    Vec3 previous = m_Points[0];
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= m_Resolution; ++i) {
            Vec3 p = EvaluateSegment(s, float(i) / float(m_Resolution));
            m_Length += glm::length(p - previous);
            m_Lengths.push_back(m_Length);
            previous = p;
        }
    }
}

Vec3 CatmullRomPath::Evaluate(float fraction) const {
    const int segments = int(m_Points.size()) - 1;
    if (segments < 1) return m_Points.empty() ? Vec3(0) : m_Points[0];
    if (!(fraction > 0.0f)) return m_Points[0];  // NaN reads as the start
    if (fraction >= 1.0f) return m_Points.back();
    if (m_Length <= 0.0f) return m_Points[0];
    const float distance = fraction * m_Length;
    // First sample at or beyond the distance; the wanted point lies between it and the one before.
    auto it = std::lower_bound(m_Lengths.begin() + 1, m_Lengths.end(), distance);
    if (it == m_Lengths.end()) return m_Points.back();
    const int sample = int(it - m_Lengths.begin());  // >= 1
    const float before = m_Lengths[size_t(sample - 1)], after = *it;
    const float within = after > before ? (distance - before) / (after - before) : 0.0f;
    // At resolution 10, sample 13 with within 0.5 gives 12.5 / 10 = 1.25: segment 1 at t = 0.25.
    const float curveParam = (float(sample - 1) + within) / float(m_Resolution);  // in segments
    // Rounding near the end can make curveParam equal the segment count, hence the cap.
    const int segment = std::min(int(curveParam), segments - 1);
    return EvaluateSegment(segment, curveParam - float(segment));
}

}  // namespace engine
