// Easing curves for tweens: the standard in, out and in-out families. Each maps a time
// fraction in [0, 1] to a progress fraction; 0 gives 0 and 1 gives 1, and back and
// elastic curves overshoot in between. OutQuad is the default of every tween.
#pragma once

#include <cstdint>

namespace engine {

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

// Progress at time fraction t (clamped to [0, 1]).
float EvaluateEase(Ease ease, float t);

const char* EaseName(Ease ease);

}  // namespace engine
