/*
 * Turns drags, wheel steps and leftover speed into moves of the content rectangle inside the
 * viewport. A drag stores its start points, each drag event places the content from them, and
 * LateUpdate measures the speed that carries it on after release. Every move is checked by
 * CalculateOffset, which returns the correction that brings the content back to its edge, and goes
 * through SetContentPosition, which locks disabled axes and raises the change event. Bounds
 * supplies the two rectangles that all the range sums rest on.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::ui {

namespace {

// The pull past an edge grows ever more slowly and stays below viewSize. An overStretch of 200 in
// a view of 400 gives (1 - 1 / 1.275) * 400, about 86. The sign follows overStretch.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward target (the usual smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // This polynomial stands in for exp(-x) and stays stable for long frames.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // A step that reaches or crosses the target ends exactly on it with no speed, so the spring
    // cannot swing to the other side.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

}  // namespace

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetGameObject().GetComponent<RectTransform>();
}

bool ScrollView::Bounds(Rect& view, Rect& contentRect) const {
    RectTransform* v = Viewport();
    RectTransform* c = content.Get();
    if (!v || !c) return false;
    view = v->LocalRect();
    // The rectangle is worked out from the placement and local scale, so it reflects a position
    // set earlier in the same frame.
    Placement p = c->ComputePlacement(view);
    Vec3 s = c->GetTransform().LocalScale();
    Vec2 size = p.size * Vec2(s.x, s.y);
    contentRect.min = p.pivotPosition - size * c->pivot;
    contentRect.max = p.pivotPosition + size * (Vec2(1) - c->pivot);
    // Content smaller than the view keeps its pivot side in place.
    Vec2 viewSize = view.Size();
    // The rectangle is padded to exactly the view's size. Content 100 high at 300..400 with pivot
    // 1 in a view of 0..400 becomes 0..400, which leaves no scroll range and no offset.
    for (int axis = 0; axis < 2; ++axis) {
        float diff = viewSize[axis] - (contentRect.max[axis] - contentRect.min[axis]);
        if (diff > 0) {
            contentRect.min[axis] -= diff * c->pivot[axis];
            contentRect.max[axis] += diff * (1.0f - c->pivot[axis]);
        }
    }
    return true;
}

// Tests the content as if already moved by delta and returns what must be added to that move. With
// the view at 0..400 and content at -600..400, a delta of -50 leaves the top at 350, so the offset
// is +50. Unrestricted movement gets zero, so nothing pulls it back.
Vec2 ScrollView::CalculateOffset(const Vec2& delta) const {
    Vec2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view, c;
    if (!Bounds(view, c)) return offset;
    c.min += delta;
    c.max += delta;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        if (c.min[axis] > view.min[axis]) offset[axis] = view.min[axis] - c.min[axis];
        else if (c.max[axis] < view.max[axis]) offset[axis] = view.max[axis] - c.max[axis];
    }
    return offset;
}

void ScrollView::SetContentPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 current = c->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // Listeners hear of real changes only, and get the value measured after the move.
    if (position != current) {
        c->SetAnchoredPosition(position);
        onValueChanged.Invoke(NormalizedPosition());
    }
}

Vec2 ScrollView::NormalizedPosition() const {
    Rect view, c;
    if (!Bounds(view, c)) return Vec2(0);
    Vec2 result(0);
    for (int axis = 0; axis < 2; ++axis) {
        float range = (c.max[axis] - c.min[axis]) - view.Size()[axis];
        // Content at -600..400 in a view of 0..400 has a range of 600 and gives 1. Elastic
        // overshoot gives values outside 0 to 1, and an axis with nothing to scroll gives 0.
        result[axis] = range > 0 ? (view.min[axis] - c.min[axis]) / range : 0.0f;
    }
    return result;
}

void ScrollView::SetNormalizedPosition(const Vec2& p) {
    Rect view, c;
    RectTransform* rt = content.Get();
    if (!rt || !Bounds(view, c)) return;
    Vec2 position = rt->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float range = (c.max[axis] - c.min[axis]) - view.Size()[axis];
        if (range <= 0) continue;
        float target = view.min[axis] - math::Clamp01(p[axis]) * range;  // wanted content min
        // Shifts by the difference between wanted and present edge, so anchors and pivot need no
        // handling here. Velocity is left as it was, so a running glide continues from the new
        // place.
        position[axis] += target - c.min[axis];
    }
    SetContentPosition(position);
}

void ScrollView::OnPointerDown(const PointerEvent&) { m_Velocity = Vec2(0); }

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    RectTransform* v = Viewport();
    RectTransform* c = content.Get();
    if (!v || !c || !v->ScreenToLocal(e.pressPosition, m_PointerStart)) return;  // follow from the touch
    m_ContentStart = c->AnchoredPosition();
    m_Dragging = true;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    RectTransform* v = Viewport();
    RectTransform* c = content.Get();
    Vec2 local;
    if (!m_Dragging || !v || !c || !v->ScreenToLocal(e.position, local)) return;
    // Measured from the start of the drag, not from the last event, so rounding and edge
    // corrections don't build up.
    Vec2 position = m_ContentStart + (local - m_PointerStart);
    Vec2 offset = CalculateOffset(position - c->AnchoredPosition());
    // This puts the content on the edge. Elastic movement then gives back the damped part: 200
    // past the edge of a 400 view ends about 86 past it.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vec2 viewSize = v->LocalRect().Size();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent&) { m_Dragging = false; }

void ScrollView::OnScroll(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 delta = e.scroll;
    if (!vertical) delta = Vec2(delta.x + delta.y, 0);  // a wheel scrolls a horizontal list
    // The flip makes a positive wheel step move a horizontal list right, towards its start, while
    // in a vertical list it moves the content down, towards its top.
    delta.x = -delta.x;
    Vec2 position = c->AnchoredPosition() - delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollView::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c || !Viewport() || !Viewport()->IsLaidOut()) return;
    float dt = GetWorld().GetTime().unscaledDeltaTime;
    // The speed below is a division by dt, so a frame without time is skipped.
    if (dt <= 0) return;
    Vec2 offset = CalculateOffset(Vec2(0));
    if (!m_Dragging && (offset != Vec2(0) || m_Velocity != Vec2(0))) {
        Vec2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = m_Velocity[axis];
                // The spring works on a copy of the speed and starts from the release speed, so a
                // fast throw runs on past the edge before it returns.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0;
                m_Velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second however many frames that took.
                m_Velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(m_Velocity[axis]) < 1.0f) m_Velocity[axis] = 0;
                position[axis] += m_Velocity[axis] * dt;
            } else {
                m_Velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - c->AnchoredPosition());
            position += offset;
        }
        SetContentPosition(position);
    }
    if (m_Dragging && inertia && m_HasPrev) {
        Vec2 newVelocity = (c->AnchoredPosition() - m_PrevPosition) / dt;
        // Blending smooths uneven pointer steps. A 0.016 s frame takes 16% of the new speed, and
        // one of 0.1 s or more takes it whole.
        m_Velocity = glm::mix(m_Velocity, newVelocity, std::min(dt * 10.0f, 1.0f));
    }
    // Recorded on idle frames too, so the first sample of a drag is measured against the frame
    // before it.
    m_PrevPosition = c->AnchoredPosition();
    m_HasPrev = true;
}

}  // namespace engine::ui
