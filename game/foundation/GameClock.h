// The game clock's component (GameSupport, in game/boot) for code below it: the default host
// of routines that belong to no component of their own. GameSupport installs Find when it
// wakes; Inst() is nullptr while there is none.
#pragma once

namespace engine {
class Component;
}

namespace game {

struct GameClock {
    static inline engine::Component* (*Find)() = nullptr;
    static engine::Component* Inst() { return Find ? Find() : nullptr; }
};

}  // namespace game
