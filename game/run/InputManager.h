// Turns the finger's horizontal drag into lateral targets for the runner: every frame while
// IsReady and the primary pointer is held, hands the runner the pointer's horizontal move
// since the last frame as a fraction of half the screen width; when the pointer is up it
// cancels the runner's movement. The first frame of a press moves nothing. One instance: a
// second one destroys its own object.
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

    void SetReady(bool isReady) { IsReady = isReady; }

    void Awake() override;
    void Update() override;

private:
    static inline engine::WeakRef<InputManager> s_Instance;
};

}  // namespace game
