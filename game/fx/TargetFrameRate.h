// The frame rate the application loop should aim for, chosen by the start-up graphics
// benchmark (GPUPerformance::Set). 0 means not chosen yet: the loop keeps its own default.
// The windowed loop reads it each frame; headless runs ignore it (they use a fixed delta).
#pragma once

namespace game {

struct TargetFrameRate {
    static inline int Value = 0;  // frames per second; 0 = not chosen
};

}  // namespace game
