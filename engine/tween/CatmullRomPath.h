// A Catmull-Rom spline through a list of points in 3D, walked at constant speed: the
// position at a fraction of the way is found through a table of arc lengths sampled
// `resolution` times per segment. The curve passes through every point; the ends are
// extended by mirroring the neighbouring point. Storage is kept between rebuilds, so a
// reused path allocates nothing once it has held its largest point count.
#pragma once

#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace engine {

class CatmullRomPath {
public:
    // Replaces the points with start followed by waypoints and rebuilds the length table.
    // resolution is clamped to [1, 100].
    void Build(const Vec3& start, std::span<const Vec3> waypoints, int resolution);
    void Build(std::span<const Vec3> points, int resolution);

    int PointCount() const { return int(m_Points.size()); }
    const Vec3& Point(int i) const { return m_Points[size_t(i)]; }
    float Length() const { return m_Length; }  // scene units, along the sampled curve

    // Position at a fraction of the length, in [0, 1]; 0 is the first point, 1 the last.
    Vec3 Evaluate(float fraction) const;
    // Position on segment `segment` (between points segment and segment + 1) at curve
    // parameter t in [0, 1]; not constant speed.
    Vec3 EvaluateSegment(int segment, float t) const;

private:
    void RebuildLengths(int resolution);

    std::vector<Vec3> m_Points;
    std::vector<float> m_Lengths;  // arc length at each sample, m_Lengths[0] = 0
    int m_Resolution = 1;
    float m_Length = 0.0f;
};

}  // namespace engine
