// The base of everything the interface draws (Image, Text): a colour, a tint that
// selectables drive (so a button's pressed tint never overwrites a colour a tween is
// fading), a raycast-target flag, and the geometry it adds to the frame's DrawList2D.
// Graphics live on objects with a RectTransform under a Canvas; the UiSystem finds them
// by walking the canvas trees each frame, so nothing needs registering.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// What a graphic needs to add its triangles: the list, its rectangle and transform to
// screen pixels, the alpha of its canvas groups and its clip.
struct DrawContext {
    DrawList2D* list = nullptr;
    Rect rect;               // local frame, canvas units
    Mat3 toScreen{1.0f};     // local to screen pixels
    float pixelsPerUnit = 1;  // screen pixels per canvas unit at this graphic
    float alpha = 1.0f;      // product of canvas group alphas
    Clip2D clip;

    Vec2 ToScreen(const Vec2& local) const { return Apply(toScreen, local); }
    // An axis-aligned quad in local units; v runs down, so uvMin is the top-left texel.
    void Quad(const Vec2& localMin, const Vec2& localMax, const Vec2& uvMin, const Vec2& uvMax, const Color& c) const;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void SetColor(const Color& c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    // The tint selectables apply on top of color (normal, pressed, disabled).
    void SetTint(const Color& t) { m_Tint = t; }
    const Color& Tint() const { return m_Tint; }
    Color FinalColor(float groupAlpha) const;

    // Adds this graphic's triangles. Called by the UiSystem in draw order.
    virtual void Emit(const DrawContext& ctx) = 0;
    // Whether a point in the local frame hits (the rectangle by default).
    virtual bool HitTest(const Vec2& local, const Rect& rect) const { return rect.Contains(local); }

private:
    Color m_Tint = Color::White();
};

}  // namespace engine::ui
