// A skinned tube: a round mesh laid along a chain of bones (tentacles, tails, cables).
// Every frame the renderer rebuilds its vertices in world space from the bones' positions
// through a smooth curve, `rings` rings of `sides` vertices, with a radius per bone
// (interpolated along the tube) times a factor of the object's uniform scale (x), and
// closed ends. All buffers are sized when the shape is set, so a frame never allocates.
// Tubes with the same material are drawn in one call.
//
// The scale factor is scale^scaleExponent: 1 (the default) makes the thickness follow the
// scale exactly; below 1 it still rises and falls with the scale, but a small scale keeps
// more of its thickness (0.5: a quarter of the scale draws at half the radius), so a tube
// whose owner shrinks it to a fraction of its size still reads as a body part.
//
// Bones are either transforms (SetBones; a destroyed bone keeps its last position; an
// updater may lay them just before they are read) or points the owner writes each frame
// (SetBoneCount + SetBonePosition).
#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/InplaceFunction.h"
#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <span>
#include <vector>

namespace engine {

class RenderSystem;
template <typename T> class RenderList;

class TubeRenderer : public Component {
public:
    TubeRenderer() = default;
    TubeRenderer(int rings, int sides) { SetShape(rings, sides); }

    // Rings along the tube (>= 2) and vertices around each ring (>= 3).
    void SetShape(int rings, int sides);
    int Rings() const { return m_Rings; }
    int Sides() const { return m_Sides; }

    void SetBones(std::span<Transform* const> bones);
    // Run each time before the bone transforms are read (UpdateMesh): an owner that lays
    // its bones only when someone looks at them brings them up to date here. Empty: none.
    void SetBonesUpdater(InplaceFunction<void()> update) { m_BonesUpdater = std::move(update); }
    void SetBoneCount(int count);
    int BoneCount() const { return int(m_BonePositions.size()); }
    void SetBonePosition(int index, const Vec3& worldPosition);
    const Vec3& BonePosition(int index) const { return m_BonePositions[size_t(index)]; }

    // Radius per bone (world units); a shorter list repeats its last value.
    void SetRadii(std::span<const float> radii);
    // Radius from base to tip: base * (1 - t)^power + tip * (1 - (1 - t)^power), t in [0, 1].
    void SetRadiusCurve(float base, float tip, float power = 1.0f);
    Vec3 RadiusCurve() const { return Vec3(m_CurveBase, m_CurveTip, m_CurvePower); }  // base, tip, power
    float RadiusAt(float t) const;  // t in [0, 1] along the bone chain
    // Thickness against the object's scale: radius * scale^exponent (exponent >= 0).
    void SetScaleExponent(float exponent) { m_ScaleExponent = std::max(0.0f, exponent); }
    float ScaleExponent() const { return m_ScaleExponent; }
    // The factor the radii are drawn with for an object scale (x).
    float ThicknessFor(float scale) const;

    const MaterialPtr& SharedMaterial() const { return m_Shared; }
    void SetSharedMaterial(MaterialPtr material) { m_Shared = std::move(material); m_Instance.reset(); }
    Material& GetMaterial();  // this tube's own copy, made on first call
    const MaterialPtr& DrawnMaterial() const { return m_Instance ? m_Instance : m_Shared; }

    bool castShadows = false;

    // Rebuilds the vertices from the bones now (the renderer calls it before drawing).
    void UpdateMesh();
    // World-space vertices: ring r, side s at r * (sides + 1) + s (the seam is doubled for
    // texture coordinates), then the base and tip centres.
    const std::vector<MeshVertex>& Vertices() const { return m_Vertices; }
    const std::vector<uint32_t>& Indices() const { return m_Indices; }  // relative to Vertices()
    const Bounds& WorldBounds() const { return m_Bounds; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderList<TubeRenderer>;
    friend class RenderSystem;
    void BuildIndices();
    void ReadBones();
    Vec3 CurvePoint(float s) const;  // s in [0, bones - 1]

    int m_Rings = 12;
    int m_Sides = 8;
    std::vector<WeakRef<GameObject>> m_Bones;
    InplaceFunction<void()> m_BonesUpdater;
    std::vector<Vec3> m_BonePositions;
    std::vector<float> m_Radii;
    float m_CurveBase = 0.1f, m_CurveTip = 0.02f, m_CurvePower = 1.0f;
    bool m_UseCurve = true;
    float m_ScaleExponent = 1.0f;
    std::vector<Vec3> m_Centers;  // per ring, reused
    std::vector<MeshVertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    Bounds m_Bounds;
    MaterialPtr m_Shared;
    MaterialPtr m_Instance;
    RenderSystem* m_System = nullptr;
    int m_RenderSlot = -1;
};

}  // namespace engine
