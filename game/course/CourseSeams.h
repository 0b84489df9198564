// Where the free world plugs into the course: the boss level's bullets hurt the free world's
// creature through FreeVenomAdjustNum. Until the free world exists the hook stays unset
// and a bullet hit only shows its effect. Everything else the course needs (the level
// controller, the runner, the main panel, the effect and sound pools) it calls directly.
#pragma once
#include <functional>

namespace game {

struct CourseSeams {
    // AdjustNum of the free world's creature: a bullet hit passes -Damage. Unset until the
    // free world exists: a bullet hit then only shows its effect.
    static inline std::function<void(int value)> FreeVenomAdjustNum;

    static void Reset() { FreeVenomAdjustNum = nullptr; }
};

}  // namespace game
