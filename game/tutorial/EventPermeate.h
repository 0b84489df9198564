// The pass-through of the tutorial overlay. EventPermeate sits on the overlay's full-screen
// "ClickRoot": it takes every tap, and forwards only a tap on `target` (the interface object
// under the finger, or a child of it) as the same click, then runs ClickCB once. Any other
// tap reaches nothing. CamEventPermeate is put on the main camera for scene targets and
// camera moves: it moves the camera (MoveTo) and does not react to taps.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

#include <functional>
#include <vector>

namespace game {

class EventPermeate : public engine::Component, public engine::ui::PointerHandler {
public:
    static constexpr const char* ClassName = "EventPermeate";

    engine::WeakRef<engine::GameObject> target;  // the object that may be tapped
    std::function<void()> ClickCB;              // runs once after the forwarded tap

    uint32_t PointerEvents() const override { return engine::ui::PointerClickBit; }
    void OnPointerClick(const engine::ui::PointerEvent& e) override;
    // A submit on the overlay (a key) only logs.
    void OnSubmit();

private:
    std::vector<engine::ui::RaycastResult> m_Hits;  // reused between taps
};

class CamEventPermeate : public engine::Component {
public:
    static constexpr const char* ClassName = "CamEventPermeate";
    static constexpr float MoveSeconds = 1.0f;

    engine::WeakRef<engine::GameObject> target;
    std::function<void()> ClickCB;  // stored only

    // Moves the camera's object to pos over MoveSeconds, then runs action.
    void MoveTo(const engine::Vec3& pos, std::function<void()> action);
};

}  // namespace game
