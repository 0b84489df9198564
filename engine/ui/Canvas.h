// Canvases: the roots of interface trees and the unit of draw order. A root canvas maps
// its canvas units to screen pixels through its scaler (a portrait reference resolution,
// matched by width or height, or fitted with letterboxing in a landscape window). A
// nested canvas with override sorting draws with its own sorting order (a panel's top
// bar above the panel); without it, it draws as part of its parent. Draw order: sorting
// order, then hierarchy order. Also here: CanvasGroup (alpha, interactable and raycast
// blocking for a subtree), GraphicRaycaster (which canvases take pointer events, limited
// to a layer mask) and RectMask (clips a subtree to a rectangle).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class ScaleMode {
    ConstantPixelSize,   // scaleFactor pixels per unit
    MatchWidthOrHeight,  // blend of width and height scale by match (0 width, 1 height), logarithmic
    Expand,              // the whole reference fits; the canvas grows in the other direction
    Shrink,              // the reference covers the screen; the canvas shrinks in one direction
    Letterbox,           // the canvas is exactly the reference, centred with bars around it
};

struct CanvasScaler {
    ScaleMode mode = ScaleMode::MatchWidthOrHeight;
    Vec2 referenceResolution{1080, 1920};
    float match = 0.0f;        // [0, 1], MatchWidthOrHeight only
    float scaleFactor = 1.0f;  // ConstantPixelSize only
};

// How canvas units map to screen pixels: screen = (offset.x + x * scale, screen.y - offset.y - y * scale).
struct CanvasMapping {
    float scale = 1.0f;      // pixels per canvas unit
    Vec2 offset{0};          // pixels from the screen's bottom-left to the canvas origin
    Vec2 canvasSize{0};      // canvas units
    Vec2 screenSize{0};      // pixels
    Vec2 CanvasToScreen(const Vec2& p) const;
    Vec2 ScreenToCanvas(const Vec2& screen) const;
    Mat3 CanvasToScreenMatrix() const;
};
CanvasMapping ComputeCanvasMapping(const CanvasScaler& scaler, const Vec2& screenSize);

// A world point seen by a 3D camera (its view-projection matrix and viewport in screen
// pixels: x, y, width, height, y down) to a screen pixel; depth is the distance along the
// view in normalised device terms ([0, 1] in front, 0 at the near plane). False when the
// point is behind the camera.
bool WorldToScreen(const Mat4& viewProjection, const Vec4& viewport, const Vec3& world, Vec2& screen,
                   float* depth = nullptr);

class Canvas final : public Component {
public:
    CanvasScaler scaler;        // root canvases only
    bool overrideSorting = false;  // nested canvases: draw with their own sortingOrder
    int sortingOrder = 0;

    void SetSortingOrder(int order) { sortingOrder = order; }
    void SetOverrideSorting(bool on) { overrideSorting = on; }
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The root canvas's mapping of the last layout.
    const CanvasMapping& Mapping() const { return m_Mapping; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    CanvasMapping m_Mapping;
    int m_HierarchyRank = 0;
};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;         // [0, 1], multiplies every graphic below
    bool interactable = true;   // false: buttons and fields below ignore the pointer
    bool blocksRaycasts = true; // false: graphics below are invisible to the raycaster
};

class GraphicRaycaster : public Component {
public:
    // Only graphics on objects whose layer is in the mask are hit.
    void SetLayerMask(LayerMask mask) { m_Mask = mask; }
    LayerMask GetLayerMask() const { return m_Mask; }

private:
    LayerMask m_Mask = Layers::Everything;
};

// Clips the drawing and hit-testing of everything below to this object's rectangle
// (its screen bounding box).
class RectMask : public Component {};

}  // namespace engine::ui
