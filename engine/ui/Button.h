// A clickable button: click listeners (UiEvent), an interactable switch (also off when a
// parent CanvasGroup is not interactable), and tints of its target graphic for the
// normal, pressed and disabled states. A click is a press and a release over the same
// button; a disabled button ignores both. PressButton also clicks when the pointer goes
// down on it (for buttons that must answer at once).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Component, public PointerHandler {
public:
    UiEvent<> onClick;
    WeakRef<Graphic> targetGraphic;  // empty: the graphic on this object, found when awoken
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.7f, 0.7f, 0.7f, 0.55f};

    bool IsInteractable() const;  // its own flag and every parent CanvasGroup (as of the last layout)
    bool IsInteractableSelf() const { return m_Interactable; }
    void SetInteractable(bool on);
    bool IsPressed() const { return m_Pressed; }
    // Runs the click listeners as a tap would (nothing when not interactable).
    void Click();

    uint32_t PointerEvents() const override { return PointerDownBit | PointerUpBit | PointerClickBit; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    void UpdateTint();

private:
    WeakRef<RectTransform> m_Rect;
    bool m_Interactable = true;
    bool m_Pressed = false;
};

class PressButton : public Button {
public:
    void OnPointerDown(const PointerEvent& e) override;
};

}  // namespace engine::ui
