#include "engine/render/Mesh.h"

#include <fmt/core.h>

namespace engine {
namespace {

// Adds a grid of (columns+1) x (rows+1) vertices from a point function; quads wound so
// that their front faces outward when f(u, v) turns counter-clockwise seen from outside
// in a right-handed sense, then flipped for our left-handed frame by the caller's order.
template <typename Fn>
void AddGrid(Mesh& mesh, int columns, int rows, Fn&& f) {
    auto& v = mesh.EditVertices();
    auto& idx = mesh.EditIndices();
    // Indices count from the vertices already present, so several grids can be appended to one
    // mesh, as the cylinder's side and caps are.
    uint32_t base = uint32_t(v.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            // Both counts must be at least 1, since they are divisors here. The last column is a
            // vertex of its own even where a shape closes on itself, so u can reach 1 at the seam
            // instead of jumping back to 0.
            float u = float(c) / float(columns), t = float(r) / float(rows);
            MeshVertex vert;
            f(u, t, vert);
            vert.uv = {u, t};
            v.push_back(vert);
        }
    uint32_t stride = uint32_t(columns + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // a and b are neighbours in one row, d and e the same columns in the next. A 1 x 1
            // grid at base 0 has stride 2 and gives the triangles 0 2 1 and 1 2 3.
            uint32_t a = base + uint32_t(r) * stride + uint32_t(c), b = a + 1, d = a + stride, e = d + 1;
            idx.insert(idx.end(), {a, d, b, b, d, e});
        }
}

// Makes every triangle face along its vertex normals (the builders' grids are set up in
// one winding; this keeps all primitives counter-clockwise from outside in the view).
void OrientTriangles(Mesh& mesh) {
    auto& v = mesh.EditVertices();
    auto& idx = mesh.EditIndices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec3& a = v[idx[i]].position;
        const Vec3& b = v[idx[i + 1]].position;
        const Vec3& c = v[idx[i + 2]].position;
        Vec3 n = glm::cross(b - a, c - a);
        // The sum of the three normals stands for the outward side, so the point functions must
        // set normals before this runs. Triangles collapsed to a line or point, as at a sphere's
        // poles, have a zero cross product and stay as they are.
        Vec3 want = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
        if (glm::dot(n, want) < 0.0f) std::swap(idx[i + 1], idx[i + 2]);
    }
}

// Grid column t (of n = 2 * segments + 1) on a rounded box face: `segments` steps over
// each rounded band and one across the flat middle.
float EdgeCoordinate(float t, int n, int segments, float half, float radius) {
    // Rounding recovers the whole column number from t. With 4 segments (n = 9), half 0.5 and
    // radius 0.1, columns 0 to 4 run from -0.5 to -0.4 and columns 5 to 9 from 0.4 to 0.5; the
    // step from 4 to 5 is the flat middle.
    int i = int(std::lround(t * float(n)));
    if (i <= segments) return -half + radius * float(i) / float(segments);
    return half - radius + radius * float(i - segments - 1) / float(segments);
}

MeshPtr Finish(MeshPtr mesh) {
    OrientTriangles(*mesh);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

// Editing vertices does not update the bounds, so call this after moving any. An empty mesh gets
// default bounds.
void Mesh::RecalculateBounds() {
    if (m_Vertices.empty()) {
        m_Bounds = {};
        return;
    }
    // Starting from the first vertex rather than from zero keeps the origin out of the box when
    // the mesh lies away from it.
    Vec3 lo = m_Vertices[0].position, hi = lo;
    for (const auto& v : m_Vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    m_Bounds = Bounds::FromMinMax(lo, hi);
}

// Each triangle adds its face normal to its three corners, and the sums are then normalised. Only
// vertices shared by index are smoothed together; duplicates at the same position keep separate
// normals, which leaves a hard edge. The indices are not checked here.
void Mesh::RecalculateNormals() {
    for (auto& v : m_Vertices) v.normal = Vec3(0);
    for (size_t i = 0; i + 2 < m_Indices.size(); i += 3) {
        MeshVertex& a = m_Vertices[m_Indices[i]];
        MeshVertex& b = m_Vertices[m_Indices[i + 1]];
        MeshVertex& c = m_Vertices[m_Indices[i + 2]];
        // Left unnormalised on purpose: its length is twice the triangle's area, so large
        // triangles weigh more in the sum.
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    // A vertex that no triangle uses still has a zero sum here, which a plain normalise would
    // divide by.
    for (auto& v : m_Vertices) v.normal = math::SafeNormalize(v.normal);
    // The normals were written straight to the member, not through EditVertices, so the version
    // has to be raised by hand.
    Touch();
}

MeshPtr Mesh::FromData(std::string name, std::span<const Vec3> positions, std::span<const Vec3> normals,
                       std::span<const Vec2> uvs, std::span<const uint32_t> indices, std::string* error) {
    auto fail = [&](std::string message) -> MeshPtr {
        if (error) *error = fmt::format("mesh \"{}\": {}", name, message);
        return nullptr;
    };
    if (!normals.empty() && normals.size() != positions.size())
        return fail(fmt::format("{} normals for {} positions", normals.size(), positions.size()));
    if (!uvs.empty() && uvs.size() != positions.size())
        return fail(fmt::format("{} uvs for {} positions", uvs.size(), positions.size()));
    if (indices.size() % 3 != 0) return fail(fmt::format("{} indices is not a multiple of 3", indices.size()));
    // This must pass before RecalculateNormals, which uses the indices to reach into the vertex
    // array.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= positions.size())
            return fail(fmt::format("index {} at {} is out of range ({} positions)", indices[i], i, positions.size()));
    // The name is moved only now, because the fail helper above refers to it for its messages.
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->m_Vertices.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        mesh->m_Vertices[i].position = positions[i];
        if (!normals.empty()) mesh->m_Vertices[i].normal = normals[i];
        if (!uvs.empty()) mesh->m_Vertices[i].uv = uvs[i];
    }
    mesh->m_Indices.assign(indices.begin(), indices.end());
    if (normals.empty()) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

MeshPtr Mesh::Box(const Vec3& size) { return RoundedBox(size, 0.0f, 1); }

// The grid's u runs around the y axis and v from the bottom pole to the top. On a unit sphere the
// normal is also the position, so one vector serves both.
MeshPtr Mesh::Sphere(float radius, int slices, int stacks) {
    auto mesh = std::make_shared<Mesh>("Sphere");
    AddGrid(*mesh, slices, stacks, [&](float u, float v, MeshVertex& out) {
        float theta = u * 2.0f * math::Pi, phi = v * math::Pi;
        Vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
        out.normal = n;
        out.position = n * radius;
    });
    // Halving repeats until a mesh falls below the limits: 24 x 16 gets a 12 x 8 coarse mesh,
    // which has none of its own.
    if (slices >= 16 && stacks >= 8) mesh->SetCoarse(Sphere(radius, slices / 2, stacks / 2));
    return Finish(mesh);
}

MeshPtr Mesh::Capsule(float radius, float height, int slices, int capStacks) {
    auto mesh = std::make_shared<Mesh>("Capsule");
    // Half the length of the straight part. A height below twice the radius gives 0, so the shape
    // becomes a sphere and is taller than asked for.
    float half = std::max(0.0f, height * 0.5f - radius);
    int rows = capStacks * 2 + 1;
    AddGrid(*mesh, slices, rows, [&](float u, float v, MeshVertex& out) {
        // Both caps have an equator row, at the same angle but at different heights, and the one
        // strip between them is the straight side. With 8 cap stacks there are 17 strips: row 8 is
        // the lower equator and row 9 the upper.
        int row = int(std::lround(v * float(rows)));
        float theta = u * 2.0f * math::Pi;
        float phi;  // 0 at the bottom pole, pi at the top
        float centerY;
        if (row <= capStacks) {
            phi = float(row) / float(capStacks) * math::Pi * 0.5f;
            centerY = -half;
        } else {
            phi = math::Pi * 0.5f + float(row - capStacks - 1) / float(capStacks) * math::Pi * 0.5f;
            centerY = half;
        }
        Vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
        out.normal = n;
        out.position = n * radius + Vec3(0, centerY, 0);
    });
    if (slices >= 16 && capStacks >= 4) mesh->SetCoarse(Capsule(radius, height, slices / 2, capStacks / 2));
    return Finish(mesh);
}

MeshPtr Mesh::Cylinder(float radius, float height, int slices) {
    auto mesh = std::make_shared<Mesh>("Cylinder");
    float h = height * 0.5f;
    AddGrid(*mesh, slices, 1, [&](float u, float v, MeshVertex& out) {
        float theta = u * 2.0f * math::Pi;
        Vec3 n(std::cos(theta), 0, std::sin(theta));
        out.normal = n;
        out.position = n * radius + Vec3(0, v * height - h, 0);
    });
    // The caps get their own rim vertices so that their flat normals do not mix with the side's.
    // Row v = 0 collapses to the centre, which makes each cap a fan. Both caps are generated in
    // the same winding, and Finish turns the one that faces inward.
    for (float side : {-1.0f, 1.0f}) {
        AddGrid(*mesh, slices, 1, [&](float u, float v, MeshVertex& out) {
            float theta = u * 2.0f * math::Pi;
            out.normal = Vec3(0, side, 0);
            out.position = Vec3(std::cos(theta), 0, std::sin(theta)) * radius * v + Vec3(0, side * h, 0);
        });
    }
    if (slices >= 16) mesh->SetCoarse(Cylinder(radius, height, slices / 2));
    return Finish(mesh);
}

MeshPtr Mesh::Plane(const Vec2& size, int divisions) {
    auto mesh = std::make_shared<Mesh>("Plane");
    // Zero divisions would make AddGrid divide by zero.
    divisions = std::max(1, divisions);
    AddGrid(*mesh, divisions, divisions, [&](float u, float v, MeshVertex& out) {
        out.normal = math::Up;
        out.position = Vec3((u - 0.5f) * size.x, 0, (v - 0.5f) * size.y);
    });
    return Finish(mesh);
}

MeshPtr Mesh::RoundedBox(const Vec3& size, float radius, int segments) {
    // Each face is a grid whose points are pushed onto a box shrunk by the radius and then
    // out along the rounded normal, so edges and corners come out as quarter circles.
    auto mesh = std::make_shared<Mesh>(radius > 0.0f ? "RoundedBox" : "Box");
    Vec3 half = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    Vec3 inner = half - Vec3(radius);
    segments = std::max(1, segments);
    int n = radius > 0.0f ? segments * 2 + 1 : 1;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const size_t first = mesh->Vertices().size();
            AddGrid(*mesh, n, n, [&](float u, float v, MeshVertex& out) {
                Vec3 p;
                p[axis] = side * half[axis];
                p[ua] = radius > 0.0f ? EdgeCoordinate(u, n, segments, half[ua], radius) : (u * 2.0f - 1.0f) * half[ua];
                p[va] = radius > 0.0f ? EdgeCoordinate(v, n, segments, half[va], radius) : (v * 2.0f - 1.0f) * half[va];
                if (radius <= 0.0f) {
                    out.position = p;
                    out.normal = Vec3(0);
                    out.normal[axis] = side;
                    return;
                }
                Vec3 c = glm::clamp(p, -inner, inner);
                Vec3 d = math::SafeNormalize(p - c);
                out.normal = d;
                out.position = c + d * radius;
            });
            // Texture axes: the top and bottom take u along x and v along z (a track or a
            // belt scrolls along v), the x faces u along z and v along y, the z faces u
            // along x and v along y (a door's texture stands upright).
            if (axis != 2)
                for (size_t i = first; i < mesh->Vertices().size(); ++i) {
                    Vec2& uv = mesh->EditVertices()[i].uv;
                    uv = Vec2(uv.y, uv.x);
                }
        }
    if (radius > 0.0f && segments >= 2) mesh->SetCoarse(RoundedBox(size, radius, 1));
    return Finish(mesh);
}

MeshPtr Mesh::Quad(const Vec2& size) {
    auto mesh = std::make_shared<Mesh>("Quad");
    AddGrid(*mesh, 1, 1, [&](float u, float v, MeshVertex& out) {
        out.normal = Vec3(0, 0, -1);
        out.position = Vec3((u - 0.5f) * size.x, (v - 0.5f) * size.y, 0);
    });
    return Finish(mesh);
}

}  // namespace engine
