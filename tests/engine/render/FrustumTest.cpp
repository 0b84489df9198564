/*
 * Checks what a camera sees and how it maps between world and screen, without drawing anything.
 * The fixture gives each test a fresh world with an 800 by 600 target and one camera, which the
 * tests then move, turn or resize before asking again. Separate tests cover transforming a Bounds
 * by a matrix and choosing a world's main camera.
 */
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// With a vertical field of view of 60° and a 4:3 target, the view at distance 10 reaches 10 *
// tan(30°) = 5.77 up and 7.70 to the side. The box positions in the tests are chosen around these
// numbers.
struct CameraFixture : ::testing::Test {
    World world;
    Camera* camera = nullptr;
    void SetUp() override {
        world.AddSystem<RenderSystem>().SetTargetSize(800, 600);
        camera = &world.CreateObject("Camera").AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
        camera->nearClipPlane = 0.5f;
        camera->farClipPlane = 100.0f;
    }
};

// A box counts as visible when any part of it is in the volume. The one at the left edge spans x
// -7.5 to -5.5, and the edge at its near face, z = 9, is at -6.93, so it is cut there.
TEST_F(CameraFixture, BoxVisibilityFollowsTheViewVolume) {
    struct Case {
        const char* name;
        Vec3 center;
        Vec3 size;
        bool visible;
    } cases[] = {
        {"in front", {0, 0, 10}, {1, 1, 1}, true},
        {"behind", {0, 0, -10}, {1, 1, 1}, false},
        {"far to the side", {40, 0, 10}, {1, 1, 1}, false},
        {"above", {0, 30, 10}, {1, 1, 1}, false},
        {"beyond the far plane", {0, 0, 150}, {1, 1, 1}, false},
        {"closer than the near plane", {0, 0, 0.2f}, {0.1f, 0.1f, 0.1f}, false},
        {"straddling the near plane", {0, 0, 0.5f}, {1, 1, 1}, true},
        {"partly inside the left edge", {-6.5f, 0, 10}, {2, 2, 2}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(camera->IsVisible(Bounds(c.center, c.size)), c.visible) << c.name;
}

TEST_F(CameraFixture, FrustumFollowsTheCameraTransformAndAspect) {
    camera->GetTransform().SetPosition(Vec3(5, 0, 0));
    camera->GetTransform().SetEulerAngles(Vec3(0, 90, 0));  // looking down +x
    Bounds ahead(Vec3(15, 0, 0), Vec3(1));
    Bounds oldFront(Vec3(5, 0, 10), Vec3(1));
    // The planes are computed from the pose at this moment, so they are taken after the move and
    // the turn.
    Frustum f = Camera::CalculateFrustumPlanes(*camera);
    EXPECT_TRUE(TestPlanesAABB(f, ahead));
    EXPECT_FALSE(TestPlanesAABB(f, oldFront));
    // A wide target shows more to the side than a tall one.
    camera->GetTransform().SetPosition(Vec3(0));
    camera->GetTransform().SetEulerAngles(Vec3(0));
    // Spans x 8.75 to 9.25 at distance 10. The field of view fixes the height, so the half width
    // is 5.77 times the aspect: 23.1 at 1600 by 400, but 1.44 at 400 by 1600.
    Bounds side(Vec3(9, 0, 10), Vec3(0.5f));
    camera->SetPixelSize(1600, 400);
    EXPECT_TRUE(camera->IsVisible(side));
    camera->SetPixelSize(400, 1600);
    EXPECT_FALSE(camera->IsVisible(side));
}

TEST_F(CameraFixture, ScreenPointsAndRaysAgree) {
    camera->GetTransform().SetPosition(Vec3(1, 2, -3));
    camera->GetTransform().SetEulerAngles(Vec3(20, 10, 0));
    Vec3 world(2, 1, 8);
    Vec3 screen = camera->WorldToScreenPoint(world);
    Ray ray = camera->ScreenPointToRay(Vec2(screen));
    // The dot product is the distance along the ray to the point nearest the target, which holds
    // only for a direction of unit length.
    Vec3 closest = ray.GetPoint(glm::dot(world - ray.origin, ray.direction));
    EXPECT_LT(glm::length(closest - world), 1e-3f);
    Vec3 centre = camera->WorldToScreenPoint(camera->GetTransform().Position() + camera->GetTransform().Forward() * 10.0f);
    EXPECT_NEAR(centre.x, 400.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-2f);
    // The z of a screen point is the distance in front of the camera in world units, not a 0 to 1
    // depth.
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
}

TEST(Bounds, TransformedHoldsTheRotatedBox) {
    Bounds unit(Vec3(0), Vec3(2, 1, 1));
    // The scale applies before the turn. The other way round, the extents would come out as 0.5 in
    // x and 3 in z.
    Mat4 m = math::TRS(Vec3(10, 0, 0), math::EulerDegrees(Vec3(0, 90, 0)), Vec3(1, 1, 3));
    Bounds b = unit.Transformed(m);
    EXPECT_NEAR(b.center.x, 10.0f, 1e-5f);
    // x extent 1 turned onto z, z extent 0.5 * 3 turned onto x.
    EXPECT_NEAR(b.extents.x, 1.5f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
}

// With no camera the result is null, so callers must check it. The tag outranks depth, but only
// while its object is active.
TEST(CameraMain, PrefersTheTaggedCameraThenTheLowestDepth) {
    World world;
    world.AddSystem<RenderSystem>();
    EXPECT_EQ(Camera::Main(world), nullptr);
    auto& a = world.CreateObject("A").AddComponent<Camera>();
    auto& b = world.CreateObject("B").AddComponent<Camera>();
    a.depth = 5;
    b.depth = -1;
    EXPECT_EQ(Camera::Main(world), &b);
    a.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), &a);
    a.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), &b);
}

}  // namespace
