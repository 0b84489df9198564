// A triangle mesh on the CPU: positions, normals, uvs and 32-bit indices, with its local
// bounds. The renderer uploads it and re-uploads when Version() changes. Builders make the
// usual primitives (unit sized, centred on the origin) and meshes from content data.
// Not for skinning: TubeRenderer owns its own deforming vertices.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SerialNumber.h"
#include "engine/render/Frustum.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }
    const std::vector<MeshVertex>& Vertices() const { return m_Vertices; }
    const std::vector<uint32_t>& Indices() const { return m_Indices; }
    std::vector<MeshVertex>& EditVertices() { Touch(); return m_Vertices; }
    std::vector<uint32_t>& EditIndices() { Touch(); return m_Indices; }
    const Bounds& LocalBounds() const { return m_Bounds; }
    void RecalculateBounds();
    void RecalculateNormals();  // smooth normals from the triangles
    uint64_t Version() const { return m_Version; }
    // Made-order number: the renderer orders its draws by it, never by address.
    uint64_t Serial() const { return m_Serial.Value(); }
    int TriangleCount() const { return int(m_Indices.size() / 3); }
    // A version with fewer triangles for when it is small on screen (the low graphics
    // quality draws it then); the primitives make one, other meshes have none.
    const std::shared_ptr<Mesh>& Coarse() const { return m_Coarse; }
    void SetCoarse(std::shared_ptr<Mesh> coarse) { m_Coarse = std::move(coarse); }

    // From content data. normals and uvs may be empty (normals are then computed, uvs
    // zero); otherwise they must match positions in length. Returns nullptr and sets
    // error when the data does not fit (an index out of range, a count not a multiple of 3).
    static std::shared_ptr<Mesh> FromData(std::string name, std::span<const Vec3> positions,
                                          std::span<const Vec3> normals, std::span<const Vec2> uvs,
                                          std::span<const uint32_t> indices, std::string* error);

    // Primitives. Sizes in local units.
    static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int slices = 24, int stacks = 16);
    // Along y: total height includes both caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int slices = 24, int capStacks = 8);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int slices = 24);
    // In the xz plane facing +y, size x by z, with uvs 0..1 (u along +x, v along +z).
    static std::shared_ptr<Mesh> Plane(const Vec2& size = Vec2(10), int divisions = 1);
    static std::shared_ptr<Mesh> RoundedBox(const Vec3& size = Vec3(1), float radius = 0.1f, int segments = 4);
    // A unit quad in the xy plane facing -z (toward a camera looking down +z), for billboards.
    static std::shared_ptr<Mesh> Quad(const Vec2& size = Vec2(1));

private:
    void Touch() { ++m_Version; }
    std::string m_Name;
    std::vector<MeshVertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    Bounds m_Bounds;
    std::shared_ptr<Mesh> m_Coarse;
    uint64_t m_Version = 1;
    SerialNumber m_Serial;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
