// Seams between the course elements and the run-level modules built beside them: the level
// controller (its gate list and the end of the level) and the DNA machine that owns an
// OnlyNumDoor. Each of those modules installs its hooks once at start-up. An unset hook
// does nothing, or falls back to the runner itself, so the gates work, and are tested, on
// their own. The runner, the main panel and the effect and sound pools are reached through
// RunSeams. Hooks run at events only.
#pragma once
#include <functional>
#include <vector>

namespace engine {
class Component;
}

namespace game {

class Door;

struct CourseSeams {
    // The level's gate list (Doors of the level controller). Unset: no gates.
    static inline std::function<const std::vector<Door*>&()> LevelDoors;
    // The level flow's Finish(isWin). Unset: Finish of the runner.
    static inline std::function<void(bool isWin)> LevelFinish;
    // HideAll of the DNA machine that owns a number gate.
    static inline std::function<void(engine::Component& machine)> MachineHideAll;

    static void Reset() {
        LevelDoors = nullptr;
        LevelFinish = nullptr;
        MachineHideAll = nullptr;
    }
};

}  // namespace game
