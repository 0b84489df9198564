/*
 * Turns pointer events into clicks and keeps the target graphic's tint in step with the button's
 * state. Pointer down and up change m_Pressed and refresh the tint, while a click goes through
 * Click, which checks the state again. LateUpdate refreshes the tint too, so a change in a parent
 * group shows without an event.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

bool Button::IsInteractable() const {
    if (!m_Interactable) return false;
    const RectTransform* rt = m_Rect.Get();
    return !rt || rt->IsGroupInteractable();  // canvas groups as of the last layout
}

void Button::SetInteractable(bool on) {
    m_Interactable = on;
    // Otherwise a button disabled mid-press would still count as pressed once enabled again.
    if (!on) m_Pressed = false;
    UpdateTint();
}

void Button::Click() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    m_Pressed = true;
    UpdateTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    m_Pressed = false;
    UpdateTint();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Awake() {
    m_Rect = GetGameObject().GetComponent<RectTransform>();
    if (!targetGraphic) targetGraphic = GetGameObject().GetComponent<Graphic>();
    UpdateTint();
}

void Button::OnDisable() { m_Pressed = false; }

void Button::LateUpdate() { UpdateTint(); }

void Button::UpdateTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    g->SetTint(!IsInteractable() ? disabledColor : m_Pressed ? pressedColor : normalColor);
}

void PressButton::OnPointerDown(const PointerEvent& e) {
    Button::OnPointerDown(e);
    Click();
}

}  // namespace engine::ui
