// Draws a mesh with a material at its object's transform. The material is shared by
// default; GetMaterial() gives this renderer its own copy on first call (so a colour or
// offset change touches only this object) and returns that copy from then on.
// Register-on-enable: needs the world's RenderSystem added before the object is enabled.
#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"

namespace engine {

class RenderSystem;
template <typename T> class RenderList;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : m_Mesh(std::move(mesh)), m_Shared(std::move(material)) {}

    const MeshPtr& GetMesh() const { return m_Mesh; }
    void SetMesh(MeshPtr mesh) { m_Mesh = std::move(mesh); }

    // The material drawn with: the instance once GetMaterial was called, else the shared one.
    const MaterialPtr& SharedMaterial() const { return m_Shared; }
    void SetSharedMaterial(MaterialPtr material);
    Material& GetMaterial();  // clones the shared material on first call
    const MaterialPtr& DrawnMaterial() const { return m_Instance ? m_Instance : m_Shared; }
    bool HasMaterialInstance() const { return m_Instance != nullptr; }

    // Blob shadow on the ground below the object (RenderSettings::shadowPlaneHeight),
    // `shadowRadius` world units wide; 0 derives it from the bounds.
    bool castShadows = false;
    float shadowRadius = 0.0f;

    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderList<MeshRenderer>;
    friend class RenderSystem;
    MeshPtr m_Mesh;
    MaterialPtr m_Shared;
    MaterialPtr m_Instance;
    RenderSystem* m_System = nullptr;
    int m_RenderSlot = -1;
};

}  // namespace engine
