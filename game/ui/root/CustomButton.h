// A button whose click listeners also run when the pointer goes down on it (the ordinary
// press handling runs first), for buttons that must answer at once. Placed on buttons in
// templates; a full tap therefore runs the listeners on the press and on the release.
#pragma once
#include "engine/ui/Button.h"

namespace game {

class CustomButton : public engine::ui::Button {
public:
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
};

}  // namespace game
