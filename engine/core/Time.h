// The clocks of one world, advanced once per frame by World::Tick.
// Scaled time stops while timeScale is 0; unscaled and real time never stop.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0.0f;           // seconds of scaled time this frame (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0.0f;   // seconds of the frame, ignoring timeScale
    float fixedDeltaTime = 0.02f;     // seconds per fixed step: 50 steps per second
    float timeScale = 1.0f;           // >= 0; 0 freezes scaled time, scaled waits and tweens
    double time = 0.0;                // scaled seconds since the world started
    double unscaledTime = 0.0;        // unscaled seconds since the world started
    double fixedTime = 0.0;           // scaled seconds of completed fixed steps
    double realtimeSinceStartup = 0.0;  // wall-clock seconds; in headless runs it follows the frame delta
    float maximumDeltaTime = 1.0f / 3.0f;  // scaled time one frame may feed to fixed steps
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
