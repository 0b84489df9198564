// A perspective camera. Cameras draw in ascending `depth`; each clears to its background
// colour (or only depth, or nothing) and draws the objects whose layer is in its culling
// mask. Its view volume is recomputed on demand from the transform and the target size the
// renderer last drew at; IsVisible tests a world-space box against it.
// The view looks down the object's +z with +y up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/render/Frustum.h"

namespace engine {

class RenderSystem;
class World;
template <typename T> class RenderList;

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, DepthOnly, Nothing };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::FromHex(0x8fd3ff);
    ClearFlags clearFlags = ClearFlags::SolidColor;
    LayerMask cullingMask = Layers::Everything;
    float depth = 0.0f;  // lower draws first

    // Size in pixels of the target last drawn to (the window, a screenshot); the aspect
    // ratio of the view volume comes from it.
    int PixelWidth() const { return m_PixelWidth; }
    int PixelHeight() const { return m_PixelHeight; }
    void SetPixelSize(int width, int height);
    float Aspect() const { return m_PixelHeight > 0 ? float(m_PixelWidth) / float(m_PixelHeight) : 1.0f; }

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // The six planes of the view volume this frame.
    Frustum GetFrustum() const { return Frustum::FromMatrix(ViewProjectionMatrix()); }
    static Frustum CalculateFrustumPlanes(const Camera& camera) { return camera.GetFrustum(); }
    bool IsVisible(const Bounds& worldBounds) const { return GetFrustum().Intersects(worldBounds); }

    // Pixels from the bottom-left, z = distance along the view; and back.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Ray ScreenPointToRay(const Vec2& pixel) const;

    // The enabled camera tagged "MainCamera", else the enabled camera of lowest depth.
    static Camera* Main(World& world);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderList<Camera>;
    friend class RenderSystem;
    RenderSystem* m_System = nullptr;
    int m_RenderSlot = -1;
    int m_PixelWidth = 540;
    int m_PixelHeight = 960;
};

// The directional light: shines along the object's +z. The renderer uses the first enabled
// one; ambient light and fog are RenderSettings of the RenderSystem.
class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderList<Light>;
    friend class RenderSystem;
    RenderSystem* m_System = nullptr;
    int m_RenderSlot = -1;
};

}  // namespace engine
