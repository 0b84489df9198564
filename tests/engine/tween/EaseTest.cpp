/*
 * Compares easing curves with known values in two ways: a table gives one curve, one time and one
 * result per row, and a loop over the enum checks the end points and the clamping of time. Both
 * call EvaluateEase directly, so they need no World and no tween; EaseName serves just to label a
 * failure.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values at known points, worked out from the curves' closed forms.
const EaseCase Cases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
    {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
    {Ease::InOutSine, 0.25f, (1.0f - std::cos(3.14159265f / 4.0f)) / 2.0f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.75f, 1.0f - 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
    {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.5f, 0.5f},
    {Ease::InBack, 0.5f, -0.0876975f},  // dips below 0 before it goes
    {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots past 1
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first bounce touches the end
    {Ease::InOutBounce, 0.5f, 0.5f},
};

}  // namespace

TEST(Ease, ValuesAtKnownPoints) {
    // The tolerance leaves room for float rounding in the closed forms: InOutQuad at 0.75 expects
    // 1 - 2 * 0.25 * 0.25 = 0.875.
    for (const EaseCase& c : Cases)
        EXPECT_NEAR(c.expected, EvaluateEase(c.ease, c.t), 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
    // The casts run from 0 up to and including Custom, so a curve placed after Custom in the enum
    // would go unchecked here.
    for (int i = 0; i <= int(Ease::Custom); ++i) {
        auto ease = Ease(i);
        EXPECT_NEAR(0.0f, EvaluateEase(ease, 0.0f), 1e-6f) << EaseName(ease);
        EXPECT_NEAR(1.0f, EvaluateEase(ease, 1.0f), 1e-6f) << EaseName(ease);
        // Exact equality, not a tolerance: a time of -2 must act as 0 and 3 as 1, where an
        // unclamped InQuad would give 4 at -2.
        EXPECT_EQ(EvaluateEase(ease, 0.0f), EvaluateEase(ease, -2.0f)) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), EvaluateEase(ease, 3.0f)) << EaseName(ease);
    }
}
