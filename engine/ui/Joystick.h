// An on-screen joystick: a floating pad that appears where the finger goes down inside
// the joystick's rectangle (give the object a raycast-target graphic, which may be fully
// transparent) and follows the finger. Value is the handle's offset over the radius, a
// vector of length 0 to 1, and zero while not touched; every fixed step it is reported to
// onValueChanged. Draws a base ring and a handle (children "Base" and "Handle", made when
// the joystick wakes if the object has none).
// While no finger holds it, the pad follows the interface input's device steer
// (UiInput::steer: a left stick or the arrow keys, fed by the input owner) when followSteer is on: the pad shows at its last centre and
// the handle leans by the steer.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Joystick : public Component, public PointerHandler {
public:
    float radius = 150.0f;        // canvas units of handle travel
    float handleSize = 130.0f;    // canvas units
    bool floating = true;         // the pad appears at the touch (else it stays put)
    bool hideWhenIdle = true;     // floating pads vanish when released
    bool followSteer = true;      // a gamepad or the arrow keys move the pad while it is not touched
    // A floating pad measures from where the finger went down but, with displayFixed, is drawn
    // at displayAt (local units from the rectangle's centre) instead of under the finger, so it
    // never covers what the finger is steering.
    bool displayFixed = false;
    Vec2 displayAt{0};
    Color baseColor{1, 1, 1, 0.55f};
    Color handleColor{1, 1, 1, 0.9f};
    UiEvent<Vec2> onValueChanged;  // every fixed step

    Vec2 Value() const { return m_Value; }
    bool IsTouched() const { return m_Touched; }

    uint32_t PointerEvents() const override { return PointerDownBit | PointerUpBit | DragBit; }
    bool WantsImmediateDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void FollowSteer();
    void MoveHandle(const Vec2& screen);
    void ShowPad(bool visible);

    WeakRef<RectTransform> m_Base;
    WeakRef<RectTransform> m_Handle;
    Vec2 m_Centre{0};  // pad centre as drawn, in the joystick's local frame (relative to its rectangle centre)
    Vec2 m_Press{0};   // where the finger went down, same frame: the value is measured from it
    Vec2 m_Value{0};
    bool m_Touched = false;
    bool m_Steered = false;  // the value comes from the device steer
};

}  // namespace engine::ui
