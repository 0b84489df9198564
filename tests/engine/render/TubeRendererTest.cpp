/*
 * Checks the tube mesh built around a chain of bones, reading vertices and indices on the CPU with
 * no GL context. Bones come either from transforms through SetBones or from written points through
 * SetBoneCount and SetBonePosition; radii, curve and scale follow, and UpdateMesh then rebuilds
 * the geometry. Changes are read back only after that call. Two helpers recover a ring's centre
 * and radius from the vertex array, and most expectations are put in those terms.
 */
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TubeRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Ring r of a tube whose rings sit exactly on its bones (rings == bones).
Vec3 RingCentre(const TubeRenderer& tube, int ring) {
    Vec3 sum(0);
    // A ring stores one vertex more than it has sides, so with 6 sides ring 2 starts at index 14.
    // The mean leaves that extra vertex out, since it would pull the centre off the axis.
    int stride = tube.Sides() + 1;
    for (int s = 0; s < tube.Sides(); ++s) sum += tube.Vertices()[size_t(ring * stride + s)].position;
    return sum / float(tube.Sides());
}

// Measures only the ring's first vertex, which is enough as long as the ring is round.
float RingRadius(const TubeRenderer& tube, int ring) {
    Vec3 c = RingCentre(tube, ring);
    return glm::length(tube.Vertices()[size_t(ring * (tube.Sides() + 1))].position - c);
}

TEST(TubeRenderer, VerticesFollowTheBoneTransforms) {
    World world;
    world.AddSystem<RenderSystem>();
    std::vector<Transform*> bones;
    for (int i = 0; i < 5; ++i) {
        auto& bone = world.CreateObject("Bone");
        bone.GetTransform().SetPosition(Vec3(float(i), 0, 0));
        bones.push_back(&bone.GetTransform());
    }
    // Five rings over five bones put ring r exactly on bone r, so positions and radii can be
    // compared one to one.
    auto& tube = world.CreateObject("Tube").AddComponent<TubeRenderer>(5, 6);
    tube.SetBones(bones);
    float radii[] = {0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
    tube.SetRadii(radii);
    tube.UpdateMesh();
    for (int r = 0; r < 5; ++r) {
        EXPECT_LT(glm::length(RingCentre(tube, r) - Vec3(float(r), 0, 0)), 1e-4f) << "ring " << r;
        EXPECT_NEAR(RingRadius(tube, r), radii[r], 1e-4f) << "ring " << r;
    }
    // Bend the chain: the rings move with the bones and stay perpendicular to the chain.
    for (int i = 0; i < 5; ++i) bones[size_t(i)]->SetPosition(Vec3(0, 2, float(i) * 2.0f));
    // Taken after the first build, when the buffer has its full size; the second build has the
    // same ring and side counts and so needs no new storage.
    const MeshVertex* storage = tube.Vertices().data();
    tube.UpdateMesh();
    EXPECT_EQ(tube.Vertices().data(), storage) << "rebuilding must reuse the vertex buffer";
    int stride = tube.Sides() + 1;
    for (int r = 0; r < 5; ++r) {
        Vec3 c = RingCentre(tube, r);
        EXPECT_LT(glm::length(c - Vec3(0, 2, float(r) * 2.0f)), 1e-4f) << "ring " << r;
        for (int s = 0; s < tube.Sides(); ++s) {
            const MeshVertex& v = tube.Vertices()[size_t(r * stride + s)];
            // The chain now runs along z, so a ring perpendicular to it has one z for its whole
            // circumference.
            EXPECT_NEAR(std::abs(v.position.z - c.z), 0.0f, 1e-4f) << "ring " << r << " side " << s;
            // Normals point straight out from the centre, although the tube narrows from 0.5 to
            // 0.1.
            EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position - c)), 1.0f, 1e-4f);
        }
    }
    EXPECT_TRUE(tube.WorldBounds().Contains(Vec3(0, 2, 8)));
    // The point was bone 1's place before the bend, so bounds left over from the first build would
    // still contain it.
    EXPECT_FALSE(tube.WorldBounds().Contains(Vec3(1, 0, 0)));
}

TEST(TubeRenderer, DestroyedBoneKeepsItsLastPosition) {
    World world;
    auto& a = world.CreateObject("A");
    auto& b = world.CreateObject("B");
    b.GetTransform().SetPosition(Vec3(0, 0, 3));
    Transform* bones[] = {&a.GetTransform(), &b.GetTransform()};
    auto& tube = world.CreateObject("Tube").AddComponent<TubeRenderer>(2, 4);
    tube.SetBones(bones);
    // No UpdateMesh has run yet, so the position cannot come from an earlier build: it must
    // survive the destruction of the transform itself.
    world.DestroyImmediate(b);
    tube.UpdateMesh();
    EXPECT_LT(glm::length(RingCentre(tube, 1) - Vec3(0, 0, 3)), 1e-4f);
}

TEST(TubeRenderer, RadiusCurveRunsFromBaseToTipAndPointsCanBeWritten) {
    World world;
    auto& tube = world.CreateObject("Tube").AddComponent<TubeRenderer>(9, 5);
    // The count comes first, as it makes the points that SetBonePosition then writes.
    tube.SetBoneCount(3);
    for (int i = 0; i < 3; ++i) tube.SetBonePosition(i, Vec3(0, float(i), 0));
    tube.SetRadiusCurve(0.4f, 0.1f, 1.0f);
    tube.UpdateMesh();
    EXPECT_NEAR(RingRadius(tube, 0), 0.4f, 1e-4f);
    // Ring 4 of 0 to 8 is halfway, and exponent 1 makes the curve linear: 0.4 + (0.1 - 0.4) * 0.5
    // = 0.25.
    EXPECT_NEAR(RingRadius(tube, 4), 0.25f, 1e-4f);
    EXPECT_NEAR(RingRadius(tube, 8), 0.1f, 1e-4f);
    // The closed tip caps the last ring along the chain's direction.
    const MeshVertex& tip = tube.Vertices().back();
    EXPECT_GT(tip.position.y, 2.0f);
    // Every index points inside the vertex array.
    for (uint32_t i : tube.Indices()) ASSERT_LT(i, tube.Vertices().size());
    // Eight bands between nine rings take 8 * 5 * 6 = 240 indices, and closing the tube takes 30
    // more: 270.
    EXPECT_EQ(tube.Indices().size(), size_t((9 - 1) * 5 * 6 + 5 * 6));
}

}  // namespace

namespace {

TEST(TubeRenderer, CollapsedChainAndObjectScale) {
    World world;
    auto& object = world.CreateObject("Tube");
    object.GetTransform().SetLocalScale(Vec3(2.0f));
    auto& tube = object.AddComponent<TubeRenderer>(4, 6);
    tube.SetBoneCount(4);
    tube.SetRadiusCurve(0.5f, 0.5f);
    // With every bone at one point the chain has no direction, and normalising a zero-length
    // segment would put NaN into the vertices.
    for (int i = 0; i < 4; ++i) tube.SetBonePosition(i, Vec3(1, 2, 3));  // a fully retracted tentacle
    tube.UpdateMesh();
    for (const MeshVertex& v : tube.Vertices()) {
        ASSERT_FALSE(glm::any(glm::isnan(v.position)));
        ASSERT_FALSE(glm::any(glm::isnan(v.normal)));
    }
    for (int i = 0; i < 4; ++i) tube.SetBonePosition(i, Vec3(0, 0, float(i)));
    tube.UpdateMesh();
    EXPECT_NEAR(RingRadius(tube, 1), 1.0f, 1e-4f) << "the radius follows the object's uniform scale";

    // A scale exponent below 1 softens the response: scale 0.25 draws at half the radius
    // with 0.5, and 0 still collapses the tube.
    tube.SetScaleExponent(0.5f);
    // The radius is 0.5 * scale^0.5: scale 0.25 gives 0.5 * 0.5 = 0.25, and scale 4 gives 0.5 * 2
    // = 1.
    for (auto [scale, radius] : {std::pair{0.25f, 0.25f}, {4.0f, 1.0f}, {1.0f, 0.5f}, {0.0f, 0.0f}}) {
        object.GetTransform().SetLocalScale(Vec3(scale));
        tube.UpdateMesh();
        EXPECT_NEAR(RingRadius(tube, 1), radius, 1e-4f) << "scale " << scale;
    }
}

}  // namespace
