// Turns the finger's horizontal drag into lateral targets for the runner: every frame while
// IsReady and the primary pointer is held, hands the runner the pointer's horizontal move
// since the last frame as a fraction of half the screen width; when the pointer is up it
// cancels the runner's movement. The first frame of a press moves nothing. One instance: a
// second one destroys its own object.
// A gamepad or the keyboard plays the same way: the hold button (space or the south face
// button) or a steer (left stick, arrow keys, d-pad) is a finger down, and the steer's
// horizontal part moves the runner as a drag of m_SteerSpeed half-screens a second at full
// tilt. The pointer wins while it is held. A controller lost mid-run releases the hold,
// so the runner stops as when the finger lifts.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace game {

class InputManager : public engine::Component {
public:
    static InputManager* Instance() { return s_Instance.Get(); }

    bool m_HasInput = false;                   // the finger was down last frame
    engine::Vec2 m_InputPosition{0};           // pixels, this frame
    engine::Vec2 m_PreviousInputPosition{0};   // pixels, last frame
    bool IsReady = false;                      // dragging enabled (the Start button)
    float m_SteerSpeed = 1.5f;                 // half-screen widths a second at full stick or a held arrow

    void SetReady(bool isReady) { IsReady = isReady; }

    void Awake() override;
    void Update() override;

private:
    bool m_PointerHeld = false;  // the pointer (not a device) was down last frame
    static inline engine::WeakRef<InputManager> s_Instance;
};

}  // namespace game
