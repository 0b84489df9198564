/*
 * Registers the renderer with the world's RenderSystem while enabled, and manages a private
 * material copy that hides the shared one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
    m_Shared = std::move(material);
    // Without this the old copy would go on being drawn. References obtained from GetMaterial
    // should not be kept past this call.
    m_Instance.reset();
}

Material& MeshRenderer::GetMaterial() {
    if (!m_Instance) m_Instance = m_Shared ? m_Shared->Clone() : std::make_shared<Material>();
    return *m_Instance;
}

Bounds MeshRenderer::WorldBounds() const {
    if (!m_Mesh) return Bounds(GetTransform().Position(), Vec3(0));
    return m_Mesh->LocalBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    m_System = GetWorld().GetSystem<RenderSystem>();
    if (m_System) m_System->Register(*this);
}

void MeshRenderer::OnDisable() {
    if (m_System) m_System->Unregister(*this);
}

}  // namespace engine
