/*
 * Works out how canvas units, screen pixels and world points map to one another, and ties canvases
 * to the UiSystem. ComputeCanvasMapping turns a scaler and a screen size into a scale, offset and
 * canvas size, which the CanvasMapping methods then apply in either direction. A Canvas registers
 * itself when enabled, unregisters when disabled, and finds its root by walking up the parents.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

Vec2 CanvasMapping::CanvasToScreen(const Vec2& p) const {
    return {offset.x + p.x * scale, screenSize.y - offset.y - p.y * scale};
}

Vec2 CanvasMapping::ScreenToCanvas(const Vec2& s) const {
    float k = scale > 0 ? 1.0f / scale : 0.0f;
    return {(s.x - offset.x) * k, (screenSize.y - offset.y - s.y) * k};
}

Mat3 CanvasMapping::CanvasToScreenMatrix() const {
    Mat3 m(1.0f);
    m[0] = Vec3(scale, 0, 0);
    m[1] = Vec3(0, -scale, 0);
    m[2] = Vec3(offset.x, screenSize.y - offset.y, 1);
    return m;
}

CanvasMapping ComputeCanvasMapping(const CanvasScaler& scaler, const Vec2& screenSize) {
    CanvasMapping m;
    m.screenSize = screenSize;
    Vec2 ref = glm::max(scaler.referenceResolution, Vec2(1));
    Vec2 ratio = screenSize / ref;
    switch (scaler.mode) {
        case ScaleMode::ConstantPixelSize: m.scale = scaler.scaleFactor; break;
        case ScaleMode::MatchWidthOrHeight: {
            // Blending logarithms treats halving and doubling as equal steps: ratios 0.5 and 2 at
            // match 0.5 give -1 and 1, blend to 0 and scale by 1, where a linear blend gives 1.25.
            float w = std::log2(std::max(ratio.x, 1e-6f)), h = std::log2(std::max(ratio.y, 1e-6f));
            m.scale = std::exp2(math::Lerp(w, h, math::Clamp01(scaler.match)));
            break;
        }
        case ScaleMode::Expand:
        case ScaleMode::Letterbox: m.scale = std::min(ratio.x, ratio.y); break;
        case ScaleMode::Shrink: m.scale = std::max(ratio.x, ratio.y); break;
    }
    m.scale = std::max(m.scale, 1e-6f);
    if (scaler.mode == ScaleMode::Letterbox) {
        m.canvasSize = ref;
        // A 1080x1920 reference on a 1920x1080 screen scales by 0.5625 to 607.5 pixels wide,
        // leaving bars of 656.25 on both sides.
        m.offset = (screenSize - ref * m.scale) * 0.5f;
    } else {
        m.canvasSize = screenSize / m.scale;
    }
    return m;
}

bool WorldToScreen(const Mat4& viewProjection, const Vec4& viewport, const Vec3& world, Vec2& screen, float* depth) {
    Vec4 clip = viewProjection * Vec4(world, 1.0f);
    // Rejects points at or behind the camera plane before the divide by w; screen and depth stay
    // untouched.
    if (clip.w <= 1e-6f) return false;
    Vec3 ndc = Vec3(clip) / clip.w;
    screen.x = viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.z;
    screen.y = viewport.y + (0.5f - ndc.y * 0.5f) * viewport.w;
    if (depth) *depth = ndc.z * 0.5f + 0.5f;
    return true;
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // Keeps climbing after a match, so the topmost enabled canvas wins.
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
    return root;
}

void Canvas::Awake() {
    if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { UiSystem::Get(GetWorld()).Register(*this); }

void Canvas::OnDisable() {
    if (UiSystem* system = GetWorld().GetSystem<UiSystem>()) system->Unregister(*this);
}

}  // namespace engine::ui
