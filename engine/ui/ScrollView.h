// A scrolling list: a content rectangle (a child of the viewport) dragged inside a
// viewport rectangle, horizontally, vertically or both, with inertia after release and
// elastic (or clamped) edges. Put a RectMask on the viewport to clip the content, and a
// raycast-target graphic on the viewport (it may be fully transparent) so drags that
// start between items are caught. Motion runs on unscaled time, so a paused game scrolls.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public PointerHandler {
public:
    WeakRef<RectTransform> content;
    WeakRef<RectTransform> viewport;  // empty: this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // seconds to settle back inside
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 40.0f;  // canvas units per wheel step
    UiEvent<Vec2> onValueChanged;     // normalised position after a move

    const Vec2& Velocity() const { return m_Velocity; }
    void SetVelocity(const Vec2& v) { m_Velocity = v; }
    void StopMovement() { m_Velocity = Vec2(0); }
    bool IsDragging() const { return m_Dragging; }
    // [0, 1] per axis: 0 at the left / bottom end, 1 at the right / top end.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vec2& p);
    // How far the content lies outside its allowed range (0 when inside).
    Vec2 OutOfBounds() const { return CalculateOffset(Vec2(0)); }

    uint32_t PointerEvents() const override { return PointerDownBit | DragBit | ScrollBit; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;
    void LateUpdate() override;

private:
    RectTransform* Viewport() const;
    bool Bounds(Rect& view, Rect& contentRect) const;  // both in the viewport's frame
    Vec2 CalculateOffset(const Vec2& delta) const;
    void SetContentPosition(Vec2 position);

    Vec2 m_Velocity{0};
    Vec2 m_PointerStart{0};
    Vec2 m_ContentStart{0};
    Vec2 m_PrevPosition{0};
    bool m_Dragging = false;
    bool m_HasPrev = false;
};

}  // namespace engine::ui
