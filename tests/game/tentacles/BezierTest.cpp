// The Bernstein form agrees with repeated interpolation, hits its end points and clamps t.
#include "game/tentacles/Bezier.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vec3;
using game::Bezier;

namespace {

// Takes samples + 1 parameters, both ends included. Each is computed from i instead of by adding a
// step, so the last one is exactly 1 and no rounding builds up on the way.
float MaxDifference(const Bezier& curve, int samples) {
    float worst = 0;
    for (int i = 0; i <= samples; ++i) {
        const float t = float(i) / float(samples);
        worst = std::max(worst, glm::length(curve.GetPoint(t) - curve.GetPointCasteljau(t)));
    }
    return worst;
}

}  // namespace

TEST(Bezier, BernsteinFormAgreesWithRepeatedInterpolation) {
    // One generator feeds all the cases in turn, so reordering or adding a case changes the points
    // drawn by those after it.
    engine::Random random(3);
    struct Case {
        int points;
        float extent;  // control points drawn in [-extent, extent]
    };
    // The tolerance below grows with the extent because float error does: 1e-5 at extent 1, 1e-3
    // at extent 100. Two points are the straight line, 17 points a curve of degree 16.
    for (Case c : {Case{5, 10.0f}, Case{5, 100.0f}, Case{2, 10.0f}, Case{17, 1.0f}}) {
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<Vec3> points;
            for (int i = 0; i < c.points; ++i)
                points.emplace_back(random.Range(-c.extent, c.extent), random.Range(-c.extent, c.extent),
                                    random.Range(-c.extent, c.extent));
            Bezier curve(points);
            ASSERT_EQ(c.points - 1, curve.Degree());
            EXPECT_LT(MaxDifference(curve, 200), 1e-5f * c.extent) << c.points << " points, trial " << trial;
            // The start must come out exactly, while the end is allowed rounding error.
            EXPECT_EQ(points.front(), curve.GetPoint(0.0f));
            EXPECT_LT(glm::length(points.back() - curve.GetPoint(1.0f)), 1e-5f * c.extent);
        }
    }
}

TEST(Bezier, ClampsTheParameterAndUpdatesInPlace) {
    std::vector<Vec3> points{{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 1, 0}, {4, 0, 0}};
    Bezier curve(points);
    EXPECT_EQ(curve.GetPoint(0.0f), curve.GetPoint(-1.0f));
    EXPECT_EQ(curve.GetPoint(1.0f), curve.GetPoint(3.0f));
    // Index 4 is the last control point, so the end of the existing curve must move from x = 4 to
    // x = 8.
    curve.SetPoint(4, Vec3(8, 0, 0));
    EXPECT_NEAR(8.0f, curve.GetPoint(1.0f).x, 1e-5f);
    // Symmetric control points give the middle point at t = 0.5.
    Bezier line(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    EXPECT_NEAR(2.0f, line.GetPoint(0.5f).x, 1e-6f);
}
