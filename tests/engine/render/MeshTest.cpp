#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(Mesh, PrimitivesAreClosedOutwardFacingAndSized) {
    struct Case {
        std::string name;
        MeshPtr mesh;
        Vec3 size;
    };
    // The box must stay first: the loop below starts at 1 to skip it, because it has no coarse
    // version. A capsule's height includes its caps, so radius 0.5 and height 3 give a size of 1,
    // 3, 1.
    std::vector<Case> cases = {
        {"box", Mesh::Box(Vec3(2, 1, 3)), {2, 1, 3}},
        {"sphere", Mesh::Sphere(0.5f), {1, 1, 1}},
        {"capsule", Mesh::Capsule(0.5f, 3.0f), {1, 3, 1}},
        {"cylinder", Mesh::Cylinder(0.5f, 2.0f), {1, 2, 1}},
        {"rounded box", Mesh::RoundedBox(Vec3(1, 2, 1), 0.2f, 3), {1, 2, 1}},
    };
    // The curved primitives carry a coarse version of the same shape and size, with fewer
    // triangles, half or fewer (drawn when small on screen at the low quality); the coarse ones none.
    for (size_t i = 1, n = cases.size(); i < n; ++i) {
        const MeshPtr& coarse = cases[i].mesh->Coarse();
        ASSERT_TRUE(coarse) << cases[i].name;
        EXPECT_LE(coarse->TriangleCount(), cases[i].mesh->TriangleCount() / 2) << cases[i].name;
        EXPECT_FALSE(coarse->Coarse()) << cases[i].name;
        // The count n was taken before the loop, so the four added cases are not asked for coarse
        // versions of their own. The new case is built before the vector can grow, so reading
        // cases[i] here is fine.
        cases.push_back({"coarse " + cases[i].name, coarse, cases[i].size});
    }
    EXPECT_FALSE(cases[0].mesh->Coarse()) << "a box is as coarse as it gets";
    for (const Case& c : cases) {
        const Mesh& m = *c.mesh;
        ASSERT_GT(m.TriangleCount(), 0) << c.name;
        // Holds for the coarse versions too, so even with few segments they need vertices at the
        // full extent on each axis.
        EXPECT_LT(glm::length(m.LocalBounds().Size() - c.size), 1e-3f) << c.name;
        int inward = 0;
        for (size_t i = 0; i < m.Indices().size(); i += 3) {
            const Vec3& a = m.Vertices()[m.Indices()[i]].position;
            const Vec3& b = m.Vertices()[m.Indices()[i + 1]].position;
            const Vec3& d = m.Vertices()[m.Indices()[i + 2]].position;
            // Counter-clockwise winding seen from outside makes this normal point outwards.
            Vec3 n = glm::cross(b - a, d - a);
            // The length is twice the triangle's area. With no area there is no direction to test,
            // and the check below would count it as inward.
            if (glm::length(n) < 1e-9f) continue;  // the poles' degenerate triangles
            // Convex and centred on the origin: the face normal points away from it.
            if (glm::dot(n, (a + b + d) / 3.0f) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0) << c.name;
        for (const MeshVertex& v : m.Vertices()) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << c.name;
    }
    auto plane = Mesh::Plane(Vec2(4, 6), 3);
    // 3 segments a side make 9 squares of 2 triangles each. The second size value, 6, runs along
    // z, hence the extent of 3.
    EXPECT_EQ(plane->TriangleCount(), 18);
    EXPECT_NEAR(plane->LocalBounds().extents.z, 3.0f, 1e-5f);
}

// A box's texture runs along the track on its top (v with z, so a belt scrolls along it),
// along z on its x faces and upright on its z faces: v grows with the named axis on each face.
TEST(Mesh, BoxTexturesRunAlongTheTrackOnTopAndStandUprightOnTheSides) {
    for (float radius : {0.0f, 0.2f}) {
        MeshPtr box = Mesh::RoundedBox(Vec3(2, 1, 3), radius, 2);
        struct Face {
            Vec3 normal;
            int uAxis, vAxis;
        };
        const Face faces[] = {{{0, 1, 0}, 0, 2}, {{0, -1, 0}, 0, 2}, {{1, 0, 0}, 2, 1},
                              {{-1, 0, 0}, 2, 1}, {{0, 0, 1}, 0, 1}, {{0, 0, -1}, 0, 1}};
        for (const Face& f : faces) {
            int seen = 0;
            for (const MeshVertex& v : box->Vertices()) {
                if (glm::dot(v.normal, f.normal) < 0.999f) continue;  // flat part of that face only
                const Vec3 half(1.0f, 0.5f, 1.5f);
                const Vec2 along(v.position[f.uAxis] / half[f.uAxis], v.position[f.vAxis] / half[f.vAxis]);
                if (radius == 0.0f) {  // a plain box maps each face whole, evenly
                    EXPECT_NEAR(v.uv.x, (along.x + 1) / 2, 1e-4f) << "u";
                    EXPECT_NEAR(v.uv.y, (along.y + 1) / 2, 1e-4f) << "v";
                } else {  // rounded edges bend the spacing, not the direction
                    EXPECT_GE((v.uv.x - 0.5f) * along.x, -1e-5f) << "u";
                    EXPECT_GE((v.uv.y - 0.5f) * along.y, -1e-5f) << "v";
                }
                ++seen;
            }
            EXPECT_GE(seen, 4) << radius;
        }
    }
}

TEST(Mesh, FromDataChecksItsInput) {
    std::vector<Vec3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<Vec3> twoNormals = {{0, 0, 1}, {0, 0, 1}};
    std::vector<uint32_t> good = {0, 1, 2}, outOfRange = {0, 1, 3}, partial = {0, 1};
    struct Case {
        const char* name;
        // The spans only point at the vectors above, which must outlive the table. An empty span
        // means that no normals were given.
        std::span<const Vec3> normals;
        std::span<const uint32_t> indices;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {"good", {}, good, nullptr},
        {"index out of range", {}, outOfRange, "index 3 at 2 is out of range"},
        {"partial triangle", {}, partial, "not a multiple of 3"},
        {"normals count", twoNormals, good, "2 normals for 3 positions"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto mesh = Mesh::FromData("Tri", positions, c.normals, {}, c.indices, &error);
        if (!c.error) {
            ASSERT_TRUE(mesh) << error;
            // Normals were derived from the triangle.
            EXPECT_NEAR(std::abs(mesh->Vertices()[0].normal.z), 1.0f, 1e-5f);
        } else {
            EXPECT_FALSE(mesh) << c.name;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
            EXPECT_NE(error.find("\"Tri\""), std::string::npos) << "the error names the mesh";
        }
    }
}

}  // namespace
