// What the interface needs from the input devices each frame: one pointer (finger or
// mouse) in screen pixels and the keys an input field uses. Whoever owns input fills it
// (UiSystem::SetInput or an input source callback); the interface never reads a device.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>

namespace engine::ui {

struct UiInput {
    Vec2 position{-1, -1};  // pixels, origin top-left, y down
    bool present = false;   // a pointer exists (a mouse, or a finger that is down)
    bool down = false;      // went down this frame
    bool held = false;      // is down now (true on the frame of down as well)
    bool up = false;        // went up this frame
    Vec2 scroll{0, 0};      // wheel steps this frame, +y away from the user
    Vec2 steer{0, 0};       // a device's steer (stick, arrow keys), length <= 1, y up; moves joysticks

    // Keyboard, for the focused input field.
    static constexpr int TypedCapacity = 64;
    char typed[TypedCapacity] = {};  // UTF-8 text typed this frame
    uint8_t typedLength = 0;
    uint8_t backspaces = 0;  // backspace presses this frame
    bool submit = false;     // enter / done
    bool cancel = false;     // escape / back

    // Appends typed text; what does not fit this frame is dropped.
    void AppendTyped(std::string_view text) {
        for (char c : text)
            if (typedLength < TypedCapacity) typed[typedLength++] = c;
    }
    std::string_view Typed() const { return {typed, typedLength}; }
    // Clears the one-frame edges (down, up, scroll, keys), keeping position and held.
    void ClearEdges() {
        down = up = submit = cancel = false;
        scroll = Vec2(0);
        typedLength = 0;
        backspaces = 0;
    }
};

}  // namespace engine::ui
