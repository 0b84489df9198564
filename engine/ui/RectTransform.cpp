/*
 * Turns anchors, pivot, size delta and the Transform's local position into a rectangle and its
 * matrices, and maps points back from screen or canvas. Layout runs from parent to child:
 * SetRootLayout fixes the root's result, then ApplyLayout reads the parent's rectangle, matrix and
 * stamp, so a parent must be laid out before its children. A result that changes takes a new
 * stamp, which makes the children recompute in their turn. The screen and canvas queries read
 * these stored results, while the offset functions work on the current fields.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine::ui {

// Scales first, then rotates, then translates: the first two columns are the images of the x and y
// axes, the third is the offset. With 90 degrees and scale (2, 1) the x axis maps to (0, 2) and
// the y axis to (-1, 0). Zero rotation skips the trigonometry.
Mat3 Affine(const Vec2& t, float rotationDegrees, const Vec2& s) {
    float c = 1.0f, sn = 0.0f;
    if (rotationDegrees != 0.0f) {
        c = std::cos(rotationDegrees * math::Deg2Rad);
        sn = std::sin(rotationDegrees * math::Deg2Rad);
    }
    Mat3 m(1.0f);
    m[0] = Vec3(c * s.x, sn * s.x, 0);
    m[1] = Vec3(-sn * s.y, c * s.y, 0);
    m[2] = Vec3(t, 1);
    return m;
}

// The anchors pick two points of the parent and the size delta is added to their span. With a
// parent from -50 to 50, anchors 0 and 1, pivot 0.5 and size delta -20, the size is 100 - 20 = 80
// and the reference point is 0.
Placement PlaceRect(const Rect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot,
                    const Vec2& sizeDelta, const Vec2& anchoredPosition) {
    Vec2 parentSize = parentRect.Size();
    Vec2 a0 = parentRect.min + anchorMin * parentSize;
    Vec2 a1 = parentRect.min + anchorMax * parentSize;
    Placement p;
    p.size = (a1 - a0) + sizeDelta;
    p.anchorReference = a0 + (a1 - a0) * pivot;
    p.pivotPosition = p.anchorReference + anchoredPosition;
    return p;
}

Vec2 RectTransform::AnchoredPosition() const {
    const Vec3& p = GetTransform().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(const Vec2& p) {
    Transform& t = GetTransform();
    // The local z is carried over, since the anchored position covers x and y alone.
    t.SetLocalPosition(Vec3(p, t.LocalPosition().z));
}

Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }
Vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta * (Vec2(1) - pivot); }

// Moves the lower-left corner and leaves the upper-right one in place. With size delta 100, pivot
// 0.5 and position 0, going from -50 to -30 gives delta 20, size delta 80 and position 10, so
// OffsetMax stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(const Vec2& offset) {
    Vec2 delta = offset - OffsetMin();
    sizeDelta -= delta;
    SetAnchoredPosition(AnchoredPosition() + delta * (Vec2(1) - pivot));
}

void RectTransform::SetOffsetMax(const Vec2& offset) {
    Vec2 delta = offset - OffsetMax();
    sizeDelta += delta;
    SetAnchoredPosition(AnchoredPosition() + delta * pivot);
}

// Each offset setter preserves the other corner, so the second call does not undo the first. The
// size delta ends as offsetMax - offsetMin: offsets of 16 and -16 give -32. The pivot is kept.
void RectTransform::Stretch(const Vec2& offsetMin, const Vec2& offsetMax) {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    SetOffsetMin(offsetMin);
    SetOffsetMax(offsetMax);
}

void RectTransform::Place(const Vec2& anchor, const Vec2& size, const Vec2& anchoredPosition, const Vec2& pivotAt) {
    // Equal anchors span nothing, so the size delta set below is the full size whatever the parent
    // measures.
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    sizeDelta = size;
    SetAnchoredPosition(anchoredPosition);
}

Placement RectTransform::ComputePlacement(const Rect& parentRect) const {
    return PlaceRect(parentRect, anchorMin, anchorMax, pivot, sizeDelta, AnchoredPosition());
}

namespace {

uint64_t NewLayoutStamp() {
    static uint64_t last = 0;
    // Incremented before it is returned, so the first stamp is 1 and 0 is never handed out as a
    // fresh one.
    return ++last;
}

// Bit for bit, a word at a time (the values compared here are a few dozen bytes).
template <typename T>
bool SameBits(const T& a, const T& b) {
    // A type compared here should have no padding, because padding bytes would take part in the
    // comparison.
    static_assert(sizeof(T) % sizeof(uint32_t) == 0 && std::is_trivially_copyable_v<T>);
    constexpr size_t words = sizeof(T) / sizeof(uint32_t);
    uint32_t x[words], y[words];
    std::memcpy(x, &a, sizeof(T));
    std::memcpy(y, &b, sizeof(T));
    uint32_t differ = 0;
    for (size_t i = 0; i < words; ++i) differ |= x[i] ^ y[i];
    return differ == 0;
}

}  // namespace

void RectTransform::SetRootLayout(const Vec2& canvasSize, const Mat3& canvasToScreen) {
    // The root's pivot is its centre: a 1080 by 1920 canvas spans (-540, -960) to (540, 960), and
    // toCanvas shifts that by half the size so its lower-left corner lands on (0, 0).
    const Rect rect{-canvasSize * 0.5f, canvasSize * 0.5f};
    const Mat3 toCanvas = Affine(canvasSize * 0.5f, 0.0f, Vec2(1));
    const Mat3 toScreen = canvasToScreen * toCanvas;
    // The null parent test keeps a rectangle last laid out as a child from passing as an unchanged
    // root.
    const bool same = m_LaidOut && SameBits(m_Rect, rect) && SameBits(m_ToCanvas, toCanvas) && SameBits(m_ToScreen, toScreen) &&
                      SameBits(m_CanvasToScreen, canvasToScreen) && SameBits(m_ParentToCanvas, Mat3(1.0f)) &&
                      SameBits(m_AnchorReference, Vec2(canvasSize * 0.5f)) && m_LayoutInputs.parent == nullptr;
    if (same) return;
    m_Rect = rect;
    m_ParentToCanvas = Mat3(1.0f);
    m_AnchorReference = canvasSize * 0.5f;
    m_ToCanvas = toCanvas;
    m_ToScreen = toScreen;
    m_CanvasToScreen = canvasToScreen;
    m_LayoutInputs = LayoutInputs{};  // laid out as a root: a later nested layout starts afresh
    m_LayoutStamp = NewLayoutStamp();
    m_LaidOut = true;
}

void RectTransform::ApplyLayout(const RectTransform& parent, const Mat3& canvasToScreen) {
    const Transform& t = GetTransform();
    LayoutInputs in;
    in.anchorMin = anchorMin;
    in.anchorMax = anchorMax;
    in.pivot = pivot;
    in.sizeDelta = sizeDelta;
    in.position = Vec2(t.LocalPosition());
    in.rotation = t.LocalRotation();
    in.scale = Vec2(t.LocalScale());
    in.parent = &parent;
    in.parentStamp = parent.m_LayoutStamp;
    // canvasToScreen is not among the inputs, so a change to it has to arrive through the parent's
    // stamp. Returning here keeps this rectangle's own stamp, which lets its children stand too.
    if (m_LaidOut && SameBits(in, m_LayoutInputs)) return;
    m_LayoutInputs = in;
    m_LayoutStamp = NewLayoutStamp();
    const Mat3& parentToCanvas = parent.m_ToCanvas;
    Placement p = ComputePlacement(parent.m_Rect);
    float rotation = 0.0f;
    const Quat& q = t.LocalRotation();
    // Only the z angle is used, and a quaternion without x, y and z parts skips the Euler
    // conversion.
    if (q.z != 0.0f || q.x != 0.0f || q.y != 0.0f) rotation = math::ToEulerDegrees(q).z;
    Vec2 scale(t.LocalScale().x, t.LocalScale().y);
    // Puts the pivot at the local origin: width 100 with pivot 0.25 runs from -25 to 75.
    m_Rect.min = -p.size * pivot;
    m_Rect.max = p.size * (Vec2(1) - pivot);
    m_ParentToCanvas = parentToCanvas;
    m_AnchorReference = p.anchorReference;
    m_ToCanvas = parentToCanvas * Affine(p.pivotPosition, rotation, scale);
    m_ToScreen = canvasToScreen * m_ToCanvas;
    m_LaidOut = true;
}

const RectTransform::Parts& RectTransform::GetParts() {
    GameObject& o = GetGameObject();
    const int count = o.ComponentCount();
    HandleId last = count > 0 ? o.ComponentAt(count - 1).Handle() : HandleId{};
    // The count starts at -1, so the first call falls through to the search.
    if (count == m_Parts.componentCount && last == m_Parts.last) return m_Parts;
    m_Parts = Parts{};
    m_Parts.componentCount = count;
    m_Parts.last = last;
    for (int i = 0; i < count; ++i) {
        Component* c = &o.ComponentAt(i);
        // A later component of the same kind replaces an earlier one, whereas graphics are kept in
        // list order until both slots are taken.
        if (auto* canvas = dynamic_cast<Canvas*>(c)) m_Parts.canvas = canvas;
        else if (auto* group = dynamic_cast<CanvasGroup*>(c)) m_Parts.group = group;
        else if (auto* mask = dynamic_cast<RectMask*>(c)) m_Parts.mask = mask;
        else if (auto* raycaster = dynamic_cast<GraphicRaycaster*>(c)) m_Parts.raycaster = raycaster;
        else if (auto* graphic = dynamic_cast<Graphic*>(c); graphic && m_Parts.graphicCount < 2)
            m_Parts.graphics[m_Parts.graphicCount++] = graphic;
    }
    return m_Parts;
}

void RectTransform::SetCanvasPosition(const Vec2& canvasPoint) {
    // Reverses ApplyLayout's placement using the parent matrix and reference point of the last
    // layout. The stored matrices do not follow until the next layout.
    Vec2 inParent = Apply(glm::inverse(m_ParentToCanvas), canvasPoint);
    SetAnchoredPosition(inParent - m_AnchorReference);
}

bool RectTransform::ScreenToLocal(const Vec2& screen, Vec2& local) const {
    float det = glm::determinant(m_ToScreen);
    // A zero scale on either axis makes the determinant zero and the matrix impossible to invert;
    // local is then left untouched.
    if (std::abs(det) < 1e-12f) return false;
    local = Apply(glm::inverse(m_ToScreen), screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vec2& screen) const {
    Vec2 local;
    return ScreenToLocal(screen, local) && m_Rect.Contains(local);
}

void RectTransform::ScreenCorners(Vec2 out[4]) const {
    out[0] = Apply(m_ToScreen, Vec2(m_Rect.min.x, m_Rect.max.y));
    out[1] = Apply(m_ToScreen, m_Rect.max);
    out[2] = Apply(m_ToScreen, Vec2(m_Rect.max.x, m_Rect.min.y));
    out[3] = Apply(m_ToScreen, m_Rect.min);
}

Vec4 RectTransform::ScreenBounds() const {
    Vec2 c[4];
    ScreenCorners(c);
    // All four corners are compared because rotation can make any of them the extreme one.
    Vec2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, c[i]);
        hi = glm::max(hi, c[i]);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine::ui
