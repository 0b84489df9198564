/*
 * Derives the view and projection matrices afresh on each call and uses them to convert between
 * world points and pixels. Both conversions rely on the stored pixel size, which OnEnable copies
 * from the render system. Cameras and lights register there when enabled and unregister through
 * the same stored pointer; Main searches that registered list.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// At least 1 each way, because ScreenPointToRay divides by both.
void Camera::SetPixelSize(int width, int height) {
    m_PixelWidth = std::max(1, width);
    m_PixelHeight = std::max(1, height);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Scale is left out, so a scaled object does not distort its view.
    Mat4 world = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
    float nearPlane = std::max(1e-4f, nearClipPlane);
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.3003.
    float farPlane = std::max(nearPlane * 1.001f, farClipPlane);
    float fov = std::clamp(fieldOfView, 1e-2f, 179.0f) * math::Deg2Rad;
    return glm::perspectiveLH_NO(fov, Aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix() * view;
    // Avoids dividing by zero in the camera's plane. Points behind keep their negative w and come
    // out mirrored, so check z > 0.
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    Vec2 ndc = Vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * float(m_PixelWidth), (ndc.y * 0.5f + 0.5f) * float(m_PixelHeight), view.z};
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
    Mat4 inverse = glm::inverse(ViewProjectionMatrix());
    Vec2 ndc(pixel.x / float(m_PixelWidth) * 2.0f - 1.0f, pixel.y / float(m_PixelHeight) * 2.0f - 1.0f);
    // Clip z -1 is the near plane and 1 the far one, matching perspectiveLH_NO.
    Vec4 a = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 b = inverse * Vec4(ndc, 1.0f, 1.0f);
    Vec3 nearPoint = Vec3(a) / a.w, farPoint = Vec3(b) / b.w;
    return {nearPoint, math::SafeNormalize(farPoint - nearPoint)};
}

Camera* Camera::Main(World& world) {
    auto* system = world.GetSystem<RenderSystem>();
    if (!system) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : system->Cameras()) {
        if (c->GetGameObject().Tag() == "MainCamera") return c;
        // Strictly less, so the first of equal depths wins.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

void Camera::OnEnable() {
    m_System = GetWorld().GetSystem<RenderSystem>();
    if (m_System) {
        SetPixelSize(m_System->TargetWidth(), m_System->TargetHeight());
        m_System->Register(*this);
    }
}

void Camera::OnDisable() {
    if (m_System) m_System->Unregister(*this);
}

void Light::OnEnable() {
    m_System = GetWorld().GetSystem<RenderSystem>();
    if (m_System) m_System->Register(*this);
}

void Light::OnDisable() {
    if (m_System) m_System->Unregister(*this);
}

}  // namespace engine
