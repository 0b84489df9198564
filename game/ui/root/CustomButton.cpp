/*
 * Invokes onClick on pointer-down too, provided the button is interactable.
 */
#include "game/ui/root/CustomButton.h"

namespace game {

void CustomButton::OnPointerDown(const engine::ui::PointerEvent& e) {
    Button::OnPointerDown(e);
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace game
