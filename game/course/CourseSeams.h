// Where the DNA machine plugs into the course: a number gate (OnlyNumDoor) placed by a
// machine asks it to hide its other gates when the runner takes it. The machine module
// installs the hook once at start-up; until it exists the hook stays unset and the gate
// only hides itself. The free world's creature takes the bullets' damage through
// IBulletTarget (BaseBullet.h).
// Everything else the course needs (the level controller, the runner,
// the main panel, the effect and sound pools) it calls directly.
#pragma once
#include <functional>

namespace engine {
class Component;
}

namespace game {

struct CourseSeams {
    // HideAll of the DNA machine that owns a number gate.
    static inline std::function<void(engine::Component& machine)> MachineHideAll;

    static void Reset() {
        MachineHideAll = nullptr;
    }
};

}  // namespace game
