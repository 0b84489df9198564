// The rectangle of an interface object, placed inside its parent's rectangle by anchors,
// a pivot, an anchored position and a size delta, all in canvas units (y up, origin at
// the bottom-left of the root canvas).
//
// Relation to the Transform: the object's Transform local position (x, y) IS the anchored
// position (the pivot's offset from the anchor reference point), its local scale (x, y)
// and its rotation about z apply around the pivot. So tweens of local position, scale and
// rotation move, grow and turn interface objects as they do scene objects. The Transform's
// world position is not meaningful for interface objects: use CanvasPosition and
// SetCanvasPosition, or ScreenToLocal, to place things in canvas or screen terms.
//
// The computed values (LocalRect, LocalToCanvas, LocalToScreen) are those of the last
// layout, which the UiSystem runs at the start of each frame and again before drawing. A
// rectangle is worked out again only when what it is made from changed since: its anchors,
// pivot, size delta, its Transform's local position, rotation and scale, or its parent
// rectangle's result (each result carries a stamp for that); otherwise the last result stands,
// which is the same result.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class GraphicRaycaster;
class RectMask;

struct Rect {
    Vec2 min{0};
    Vec2 max{0};
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const Rect&) const = default;
};

// 2D affine helpers (glm::mat3, column vectors).
Mat3 Affine(const Vec2& translation, float rotationDegrees, const Vec2& scale);
inline Vec2 Apply(const Mat3& m, const Vec2& p) { return Vec2(m * Vec3(p, 1.0f)); }

// Where a rectangle lands in its parent: the pivot's position in the parent's local frame
// (whose origin is the parent's pivot) and the rectangle's size.
struct Placement {
    Vec2 pivotPosition{0};
    Vec2 size{0};
    Vec2 anchorReference{0};  // pivot position before the anchored position is added
};
Placement PlaceRect(const Rect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot,
                    const Vec2& sizeDelta, const Vec2& anchoredPosition);

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  // [0, 1] of the parent rectangle, (0, 0) bottom-left
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};      // [0, 1] of this rectangle
    Vec2 sizeDelta{100, 100};    // size minus the anchors' span, canvas units

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vec2& p);
    // Distances of the lower-left and upper-right corners from their anchors.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(const Vec2& offset);
    void SetOffsetMax(const Vec2& offset);
    // Fills the parent, inset by the given offsets (left-bottom, right-top).
    void Stretch(const Vec2& offsetMin = Vec2(0), const Vec2& offsetMax = Vec2(0));
    // Fixed anchors at one parent point, with a size and an anchored position.
    void Place(const Vec2& anchor, const Vec2& size, const Vec2& anchoredPosition = Vec2(0),
               const Vec2& pivotAt = Vec2(0.5f));

    // The placement in the parent's rectangle from the current values (not the last layout).
    Placement ComputePlacement(const Rect& parentRect) const;

    // Results of the last layout.
    const Rect& LocalRect() const { return m_Rect; }  // own frame: pivot at the origin
    Vec2 Size() const { return m_Rect.Size(); }
    const Mat3& LocalToCanvas() const { return m_ToCanvas; }
    const Mat3& LocalToScreen() const { return m_ToScreen; }
    Vec2 CanvasPosition() const { return Apply(m_ToCanvas, Vec2(0)); }  // the pivot
    // Moves the pivot to a canvas-space point (through the anchored position).
    void SetCanvasPosition(const Vec2& canvasPoint);
    // Screen pixel to this rectangle's local frame; false when the transform is degenerate.
    bool ScreenToLocal(const Vec2& screen, Vec2& local) const;
    bool ContainsScreenPoint(const Vec2& screen) const;
    // Corners on screen, clockwise from the top-left.
    void ScreenCorners(Vec2 out[4]) const;
    // The screen-space bounding box of the rectangle, x, y, width, height.
    Vec4 ScreenBounds() const;
    bool IsLaidOut() const { return m_LaidOut; }
    // False when a CanvasGroup above (or on) this object was not interactable at the last layout.
    bool IsGroupInteractable() const { return m_GroupInteractable; }

private:
    friend class UiSystem;
    // Lays this rectangle out in its parent's (nullptr: a root canvas's mapping, set by the
    // UiSystem) unless nothing it is made from changed since the last time.
    void ApplyLayout(const RectTransform& parent, const Mat3& canvasToScreen);
    // Sets the result of a root canvas's rectangle (it covers the canvas area); a new stamp
    // when it, or the canvas-to-screen matrix its children use, differs from the last.
    void SetRootLayout(const Vec2& canvasSize, const Mat3& canvasToScreen);

    Rect m_Rect;
    Mat3 m_ToCanvas{1.0f};
    Mat3 m_ToScreen{1.0f};
    Mat3 m_ParentToCanvas{1.0f};
    Vec2 m_AnchorReference{0};
    bool m_LaidOut = false;
    bool m_GroupInteractable = true;

    // What the last result was made from, compared bit for bit (so -0 and 0, or two NaNs,
    // are told apart as the arithmetic would tell them apart).
    struct LayoutInputs {
        Vec2 anchorMin{0}, anchorMax{0}, pivot{0}, sizeDelta{0};
        Vec2 position{0};
        Quat rotation{0, 0, 0, 0};
        Vec2 scale{0};
        const RectTransform* parent = nullptr;
        uint64_t parentStamp = 0;
    };
    LayoutInputs m_LayoutInputs;
    Mat3 m_CanvasToScreen{0.0f};  // root canvases: the mapping the children were laid out with
    uint64_t m_LayoutStamp = 0;   // unique across all rectangles and layouts; 0: never laid out

    // The object's interface components, found once and refreshed when its component list
    // changes (checked by count and the last component's handle), so the per-frame walk
    // does not search the list.
    struct Parts {
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        GraphicRaycaster* raycaster = nullptr;
        Graphic* graphics[2] = {nullptr, nullptr};
        int graphicCount = 0;
        int componentCount = -1;
        HandleId last;
    };
    const Parts& GetParts();
    Parts m_Parts;
};

}  // namespace engine::ui
