// Easing curves for tweens: the standard in, out and in-out families. Each maps a time
// fraction in [0, 1] to a progress fraction; 0 gives 0 and 1 gives 1, and back and
// elastic curves overshoot in between. OutQuad is the default of every tween.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// EaseName indexes its table by these values, so an enumerator added, removed or moved here needs
// the same change there.
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Custom,  // set by SetEase(curve); EvaluateEase treats it as Linear
};

inline constexpr Ease DefaultEase = Ease::OutQuad;

const char* EaseName(Ease ease);

// Curve shapes behind EvaluateEase.
namespace ease_detail {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float BackC1 = 1.70158f;           // back overshoot: about 10 %
inline constexpr float BackC2 = BackC1 * 1.525f;    // in-out back overshoot
// One more than BackC1, so that BackC3 - BackC1 = 1 and the cubic lands on 1 at t = 1.
inline constexpr float BackC3 = BackC1 + 1.0f;
inline constexpr float ElasticC4 = 2.0f * Pi / 3.0f;   // period 0.3 of the duration
inline constexpr float ElasticC5 = 2.0f * Pi / 4.5f;   // period 0.45 for in-out

// Four parabolas that meet at height 1. Since d * d = n, the first reaches 1 at t = 1 / d; the
// later ones are shifted to their own low points at 0.75, 0.9375 and 0.984375. In the second, the
// edge is 0.5 / d from the centre, which gives 0.25 + 0.75 = 1.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Repeated multiplication; n must be at least 1, as a smaller n still returns t.
inline float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

// In, out and in-out of t^n.
inline float InPow(float t, int n) { return Power(t, n); }
inline float OutPow(float t, int n) { return 1.0f - Power(1.0f - t, n); }
// The factor 2^(n-1) makes both halves meet at 0.5. For n = 3, t = 0.25 gives 4 * 0.015625 =
// 0.0625, and t = 0.75 gives 1 - 0.125 * 0.5 = 0.9375.
inline float InOutPow(float t, int n) {
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) * 0.5f;
}

}  // namespace ease_detail

// Progress at time fraction t (clamped to [0, 1]). Inline: it runs once per tween step.
[[gnu::always_inline]] inline float EvaluateEase(Ease ease, float t) {
    using namespace ease_detail;
    // The circular curves rely on this clamp, which keeps the values under their square roots from
    // going negative.
    t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;  // NaN reads as 0
    switch (ease) {
        case Ease::Linear:
        case Ease::Custom: return t;
        case Ease::InSine: return 1.0f - std::cos(t * Pi * 0.5f);
        case Ease::OutSine: return std::sin(t * Pi * 0.5f);
        case Ease::InOutSine: return -(std::cos(Pi * t) - 1.0f) * 0.5f;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // The exponential is still 2^-10 at t = 0, so the start is returned as an exact 0. OutExpo
        // needs the same treatment at t = 1.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
        // Dips below 0 before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088. OutBack is this
        // curve turned round, so it passes 1 before settling.
        case Ease::InBack: return BackC3 * t * t * t - BackC1 * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + BackC3 * u * u * u + BackC1 * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float u = 2.0f * t;
                return u * u * ((BackC2 + 1.0f) * u - BackC2) * 0.5f;
            }
            // u runs from -1 to 0 here. At t = 0.5 it gives (-1 + 2) * 0.5 = 0.5, where the first
            // half ends.
            float u = 2.0f * t - 2.0f;
            return (u * u * ((BackC2 + 1.0f) * u + BackC2) + 2.0f) * 0.5f;
        }
        case Ease::InElastic:
            // The decaying sine does not hit 0 and 1 exactly at the ends, so those are returned
            // directly.
            if (t <= 0.0f || t >= 1.0f) return t;
            return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * ElasticC4);
        case Ease::OutElastic:
            if (t <= 0.0f || t >= 1.0f) return t;
            return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * ElasticC4) + 1.0f;
        case Ease::InOutElastic:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * ElasticC5)) * 0.5f
                            : std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * ElasticC5) * 0.5f + 1.0f;
        // OutBounce run backwards and flipped. InOutBounce squeezes this form into the first half
        // and OutBounce into the second.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached for a value that matches no enumerator, which then acts as Linear.
    return t;
}

}  // namespace engine
