// A Bézier curve of up to 16th degree over a fixed array of control points. Made once
// (at creation of its owner) and updated in place every frame, so evaluating and moving
// its points never allocates. Evaluated in Bernstein form with binomials precomputed for
// its degree; GetPointCasteljau is the slower repeated-interpolation form, kept as the
// reference the fast form is checked against.
#pragma once

#include "engine/core/Math.h"

#include <array>
#include <span>

namespace game {

class Bezier {
public:
    static constexpr int MaxPoints = 17;  // degree 16

    Bezier() = default;
    explicit Bezier(std::span<const engine::Vec3> points) { Init(points); }

    // Takes the control points (2 to MaxPoints; extra ones are ignored, fewer than 2
    // leave an empty curve that evaluates to the origin or its single point).
    void Init(std::span<const engine::Vec3> points);
    int PointCount() const { return m_Count; }
    int Degree() const { return m_Count - 1; }
    void SetPoint(int index, const engine::Vec3& p) {
        if (index >= 0 && index < m_Count) m_Points[size_t(index)] = p;
    }
    const engine::Vec3& Point(int index) const { return m_Points[size_t(index)]; }

    // The curve at t in [0, 1] (t is clamped): t = 0 gives point 0, t = 1 the last point.
    engine::Vec3 GetPoint(float t) const;
    engine::Vec3 GetPointCasteljau(float t) const;

private:
    std::array<engine::Vec3, MaxPoints> m_Points{};
    std::array<float, MaxPoints> m_Binomials{};
    int m_Count = 0;
};

}  // namespace game
