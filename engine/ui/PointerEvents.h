// Pointer events and the interface a component implements to receive them. The event
// system sends each event to the first component, from the hit object up through its
// parents, whose PointerEvents() mask has that event: a button's image child clicks the
// button. Handlers are ordinary components that also derive from PointerHandler.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace engine::ui {

enum PointerEventBit : uint32_t {
    PointerDownBit = 1,
    PointerUpBit = 2,
    PointerClickBit = 4,
    DragBit = 8,  // begin drag, drag and end drag
    ScrollBit = 16,
};

struct PointerEvent {
    Vec2 position{0};       // screen pixels, y down
    Vec2 pressPosition{0};  // where the pointer went down
    Vec2 delta{0};          // pixels moved since the last event of this press
    Vec2 scroll{0};         // wheel steps (scroll events)
    GameObject* hit = nullptr;  // the object whose graphic was hit; valid during the call only
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Which events this handler takes (PointerEventBit values).
    virtual uint32_t PointerEvents() const = 0;
    // Drag starts on pointer down without waiting for the drag threshold (joysticks).
    virtual bool WantsImmediateDrag() const { return false; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}
};

}  // namespace engine::ui
