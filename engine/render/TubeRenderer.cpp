/*
 * Sweeps a ring of vertices along a curve through bone positions to make a closed tube mesh in
 * world space. Setting the shape sizes the buffers and builds the triangles, which depend only on
 * the ring and side counts. UpdateMesh then pulls in the current bone positions, samples the curve
 * for the ring centres and carries a frame from ring to ring to place the vertices. The bone
 * positions are the shared input, filled either from weakly held objects or from points the owner
 * writes. Enabling registers the tube with the world's RenderSystem and disabling takes it out
 * again.
 */
#include "engine/render/TubeRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void TubeRenderer::SetShape(int rings, int sides) {
    m_Rings = std::max(2, rings);
    m_Sides = std::max(3, sides);
    // The default 12 rings of 8 sides need 12 * 9 + 2 = 110 vertices.
    m_Vertices.assign(size_t(m_Rings * (m_Sides + 1) + 2), MeshVertex{});
    m_Centers.assign(size_t(m_Rings), Vec3(0));
    BuildIndices();
}

void TubeRenderer::BuildIndices() {
    m_Indices.clear();
    // Two triangles per side join neighbouring rings and each cap adds one per side: 11 * 8 * 6 +
    // 8 * 6 = 576 indices for the default shape.
    m_Indices.reserve(size_t((m_Rings - 1) * m_Sides * 6 + m_Sides * 6));
    uint32_t stride = uint32_t(m_Sides + 1);
    for (int r = 0; r + 1 < m_Rings; ++r)
        for (int s = 0; s < m_Sides; ++s) {
            uint32_t a = uint32_t(r) * stride + uint32_t(s), b = a + 1, c = a + stride, d = c + 1;
            m_Indices.insert(m_Indices.end(), {a, b, c, b, d, c});
        }
    uint32_t base = uint32_t(m_Rings) * stride, tip = base + 1;
    uint32_t last = uint32_t(m_Rings - 1) * stride;
    for (int s = 0; s < m_Sides; ++s) {
        // The two fans wind in opposite orders because the caps face opposite ways along the tube.
        m_Indices.insert(m_Indices.end(), {base, uint32_t(s) + 1, uint32_t(s)});
        m_Indices.insert(m_Indices.end(), {tip, last + uint32_t(s), last + uint32_t(s) + 1});
    }
}

void TubeRenderer::SetBones(std::span<Transform* const> bones) {
    m_Bones.clear();
    // A null entry still takes a slot, so bone indices keep matching the caller's span.
    for (Transform* t : bones) m_Bones.emplace_back(t ? &t->GetGameObject() : nullptr);
    m_BonePositions.assign(bones.size(), Vec3(0));
    ReadBones();
}

void TubeRenderer::SetBoneCount(int count) {
    // With no bone references left, ReadBones returns at once and cannot overwrite the points the
    // owner writes.
    m_Bones.clear();
    m_BonePositions.assign(size_t(std::max(0, count)), Vec3(0));
}

void TubeRenderer::SetBonePosition(int index, const Vec3& p) {
    if (index >= 0 && index < BoneCount()) m_BonePositions[size_t(index)] = p;
}

void TubeRenderer::SetRadii(std::span<const float> radii) {
    m_Radii.assign(radii.begin(), radii.end());
    // An empty list falls back to the curve, which also keeps RadiusAt from indexing into nothing.
    m_UseCurve = m_Radii.empty();
}

void TubeRenderer::SetRadiusCurve(float base, float tip, float power) {
    m_CurveBase = base;
    m_CurveTip = tip;
    m_CurvePower = std::max(0.01f, power);
    m_UseCurve = true;
}

float TubeRenderer::RadiusAt(float t) const {
    t = math::Clamp01(t);
    if (m_UseCurve) {
        // The weight falls from 1 at the base to 0 at the tip. With power 2 and t = 0.5 it is
        // 0.25, so radii 0.1 and 0.02 give 0.04.
        float w = std::pow(1.0f - t, m_CurvePower);
        return m_CurveBase * w + m_CurveTip * (1.0f - w);
    }
    int bones = std::max(1, BoneCount());
    // With 5 bones, t = 0.3 gives s = 1.2, a blend of 0.2 from radius 1 towards radius 2. At t = 1
    // both lookups land on the last bone.
    float s = t * float(bones - 1);
    int i = std::min(int(s), bones - 1);
    auto radius = [&](int k) { return m_Radii[size_t(std::min(k, int(m_Radii.size()) - 1))]; };
    float f = s - float(i);
    return math::Lerp(radius(i), radius(std::min(i + 1, bones - 1)), f);
}

float TubeRenderer::ThicknessFor(float scale) const {
    scale = std::abs(scale);
    return m_ScaleExponent == 1.0f ? scale : std::pow(scale, m_ScaleExponent);
}

Material& TubeRenderer::GetMaterial() {
    if (!m_Instance) m_Instance = m_Shared ? m_Shared->Clone() : std::make_shared<Material>();
    return *m_Instance;
}

void TubeRenderer::ReadBones() {
    if (m_Bones.empty()) return;
    if (m_BonesUpdater) m_BonesUpdater();
    for (size_t i = 0; i < m_Bones.size(); ++i)
        if (GameObject* bone = m_Bones[i].Get()) m_BonePositions[i] = bone->GetTransform().Position();
}

Vec3 TubeRenderer::CurvePoint(float s) const {
    // Catmull-Rom through the bone positions, with the end points mirrored.
    int n = BoneCount();
    // Needs at least two bones. The last ring arrives with s = n - 1, so the segment is held at n
    // - 2 and t becomes 1, ending the curve on the last bone.
    int i = std::clamp(int(s), 0, n - 2);
    float t = s - float(i);
    const Vec3& p1 = m_BonePositions[size_t(i)];
    const Vec3& p2 = m_BonePositions[size_t(i + 1)];
    Vec3 p0 = i > 0 ? m_BonePositions[size_t(i - 1)] : p1 * 2.0f - p2;
    Vec3 p3 = i + 2 < n ? m_BonePositions[size_t(i + 2)] : p2 * 2.0f - p1;
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

void TubeRenderer::UpdateMesh() {
    ReadBones();
    int n = BoneCount();
    // Fewer than two bones give no curve, so all vertices collapse to one point and the triangles
    // have no area.
    if (n < 2) {
        m_Bounds = Bounds(n == 1 ? m_BonePositions[0] : GetTransform().Position(), Vec3(0));
        for (auto& v : m_Vertices) v.position = m_Bounds.center;
        return;
    }
    for (int r = 0; r < m_Rings; ++r) m_Centers[size_t(r)] = CurvePoint(float(r) / float(m_Rings - 1) * float(n - 1));

    // Parallel-transported frame, so the rings do not twist as the tube bends.
    Vec3 tangent = math::SafeNormalize(m_Centers[1] - m_Centers[0]);
    if (tangent == Vec3(0)) tangent = math::Forward;
    // A tube that starts nearly vertical uses Right instead, as a cross product with an almost
    // parallel Up would come close to zero.
    Vec3 reference = std::abs(tangent.y) < 0.9f ? math::Up : math::Right;
    Vec3 normal = math::SafeNormalize(glm::cross(reference, tangent));
    uint32_t stride = uint32_t(m_Sides + 1);
    const float width = ThicknessFor(GetTransform().LossyScale().x);  // thickness follows the object's scale
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    float maxRadius = 0.0f;
    for (int r = 0; r < m_Rings; ++r) {
        const Vec3& c = m_Centers[size_t(r)];
        Vec3 next = r + 1 < m_Rings ? m_Centers[size_t(r + 1)] : c;
        Vec3 prev = r > 0 ? m_Centers[size_t(r - 1)] : c;
        Vec3 t = math::SafeNormalize(next - prev);
        // Where neighbouring centres coincide there is no direction, so the ring keeps the frame
        // of the one before it.
        if (t != Vec3(0)) {
            // Removing the part along the new tangent turns the previous ring's normal as little
            // as possible, so rings must be visited in order.
            normal = math::SafeNormalize(normal - t * glm::dot(normal, t));
            if (normal == Vec3(0)) normal = math::SafeNormalize(glm::cross(reference, t));
            tangent = t;
        }
        Vec3 binormal = glm::cross(tangent, normal);
        float v = float(r) / float(m_Rings - 1);
        float radius = RadiusAt(v) * width;
        maxRadius = std::max(maxRadius, radius);
        for (int s = 0; s <= m_Sides; ++s) {
            float a = float(s) / float(m_Sides) * 2.0f * math::Pi;
            Vec3 dir = normal * std::cos(a) + binormal * std::sin(a);
            MeshVertex& out = m_Vertices[size_t(r) * stride + size_t(s)];
            out.position = c + dir * radius;
            out.normal = dir;
            out.uv = {float(s) / float(m_Sides), v};
        }
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    MeshVertex& base = m_Vertices[size_t(m_Rings) * stride];
    base.position = m_Centers.front();
    base.normal = -math::SafeNormalize(m_Centers[1] - m_Centers[0]);
    base.uv = {0.5f, 0.0f};
    MeshVertex& tip = m_Vertices[size_t(m_Rings) * stride + 1];
    // The tip centre sits one tip radius beyond the last ring, while the base centre lies flat in
    // the first.
    tip.position = m_Centers.back() + tangent * RadiusAt(1.0f) * width;
    tip.normal = tangent;
    tip.uv = {0.5f, 1.0f};
    lo = glm::min(lo, tip.position);
    hi = glm::max(hi, tip.position);
    // Only centres and the tip point were gathered, so the box grows by the largest radius to
    // cover the ring vertices.
    m_Bounds = Bounds::FromMinMax(lo - Vec3(maxRadius), hi + Vec3(maxRadius));
}

void TubeRenderer::OnEnable() {
    if (m_Vertices.empty()) SetShape(m_Rings, m_Sides);
    m_System = GetWorld().GetSystem<RenderSystem>();
    if (m_System) m_System->Register(*this);
}

void TubeRenderer::OnDisable() {
    if (m_System) m_System->Unregister(*this);
}

}  // namespace engine
