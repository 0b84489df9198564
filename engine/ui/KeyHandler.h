// Keyboard input for the selected interface object (an input field): the UiSystem hands
// the frame's typed text and keys to the selected object's KeyHandler components.
#pragma once

#include "engine/ui/UiInput.h"

namespace engine::ui {

class KeyHandler {
public:
    virtual ~KeyHandler() = default;
    virtual void OnKeys(const UiInput& input) = 0;
    virtual void OnDeselect() {}
};

}  // namespace engine::ui
