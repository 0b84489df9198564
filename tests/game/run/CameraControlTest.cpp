#include "RunFixture.h"

#include "engine/render/Camera.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/run/CameraFollow.h"

#include <ostream>
#include <string>

using namespace testing_run;
using game::CameraAnglePreset;
using engine::Vec3;

namespace {

Vec3 RigOffset(const game::CameraControl& camera, const game::MainPlayer& player) {
    return camera.GetTransform().Position() - player.GetPlayerTop();
}

struct SwitchCase {
    const char* name;
    CameraAnglePreset from, to;
    Vec3 fromOffset, toOffset;  // rig position relative to the head
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class CameraSwitch : public RunTest, public ::testing::WithParamInterface<SwitchCase> {};

// A switch blends the framing from the old preset to the new one over its time (out-quad):
// three quarters of the way at half time, there at the end; equal presets do not move.
TEST_P(CameraSwitch, BlendsFromTheOldPresetToTheNewOne) {
    const SwitchCase& c = GetParam();
    camera->SwitchCamMode(c.from, 0.01f);
    Tick(2);
    EXPECT_NEAR(glm::length(RigOffset(*camera, *player) - c.fromOffset), 0.0f, 1e-4f);
    camera->SwitchCamMode(c.to, 0.5f);
    EXPECT_EQ(camera->OldCameraAnglePreset, c.from);
    Tick(15);
    Vec3 half = c.fromOffset + (c.toOffset - c.fromOffset) * 0.75f;
    EXPECT_NEAR(glm::length(RigOffset(*camera, *player) - half), 0.0f, 1e-4f);
    Tick(15);
    EXPECT_NEAR(glm::length(RigOffset(*camera, *player) - c.toOffset), 0.0f, 1e-4f);
    EXPECT_EQ(camera->Scale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraSwitch,
    ::testing::Values(SwitchCase{"StartToTentacles", CameraAnglePreset::Start, CameraAnglePreset::Tentacles,
                                 {0, 3.4f, -6.9f}, {0, 8.1f, -8.7f}},
                      // The attack form's view rises and draws back, so the blocks ahead stay
                      // in view above the punching bodies.
                      SwitchCase{"TentaclesToAttackRises", CameraAnglePreset::Tentacles,
                                 CameraAnglePreset::Attack, {0, 8.1f, -8.7f}, {0, 11.0f, -9.5f}},
                      SwitchCase{"AttackToEndDrops", CameraAnglePreset::Attack, CameraAnglePreset::End,
                                 {0, 11.0f, -9.5f}, {0, 10.0f, -9.0f}},
                      SwitchCase{"EndToBoss", CameraAnglePreset::End, CameraAnglePreset::Boss, {0, 10.0f, -9.0f},
                                 {0, 4.0f, -5.36f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraSwitch, EditorOffsetsAddToEveryPresetAndTheRigLooksAlongTheTrack) {
    camera->m_Offset = {0, 1, -1};
    camera->m_LookAtOffset = {0, 0.5f, 0};
    camera->SwitchCamMode(CameraAnglePreset::Tentacles, 0.01f);
    Tick(2);
    EXPECT_NEAR(glm::length(RigOffset(*camera, *player) - Vec3(0, 9.1f, -9.7f)), 0.0f, 1e-4f);
    EXPECT_NEAR(camera->GetH(), player->GetPlayerTop().y + 9.1f, 1e-4f);
    // From (0, 9.1, -9.7) to the look-at point (0, 3.3, 3.6) above the head.
    Vec3 want = glm::normalize(Vec3(0, 3.3f - 9.1f, 3.6f + 9.7f));
    EXPECT_NEAR(glm::length(camera->GetTransform().Forward() - want), 0.0f, 1e-4f);
}

// A sideways jump of 2 units moves the rig 0.16 in the next frame and 8 % of what is left in
// each frame after; the rig keeps looking straight down the track.
TEST_F(RunTest, RigClosesEightPercentOfTheSidewaysGapPerFrame) {
    Tick(2);
    ASSERT_NEAR(camera->GetTransform().Position().x, 0.0f, 1e-6f);
    player->m_XPos = 2.0f;
    Tick();
    EXPECT_NEAR(camera->GetTransform().Position().x, 0.16f, 1e-5f);
    Tick();
    EXPECT_NEAR(camera->GetTransform().Position().x, 0.16f + 1.84f * 0.08f, 1e-5f);
    EXPECT_NEAR(camera->GetTransform().Forward().x, 0.0f, 1e-5f);
    // Height and distance follow the head at once.
    EXPECT_NEAR(RigOffset(*camera, *player).y, 3.4f, 1e-4f);
    EXPECT_NEAR(RigOffset(*camera, *player).z, -6.9f, 1e-4f);
}

TEST_F(RunTest, WithoutALevelControllerTheRigFramesAPointAboveTheOrigin) {
    world->Destroy(*scene.contral);
    Tick();
    player->m_XPos = 2.0f;
    player->m_ZPos = 10.0f;
    Tick(2);
    Vec3 p = camera->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f + 3.4f, 1e-5f);
    EXPECT_NEAR(p.z, -6.9f, 1e-5f);
}

// A shake within 0.3 s of the last is ignored; a performed one punches the camera (not the
// rig) and leaves it exactly where it started.
TEST_F(RunTest, ShakeIsRateLimitedAndEndsWhereItStarted) {
    engine::Transform& cam = scene.cam->GetTransform();
    Tick(30);
    Vec3 rigForward = camera->GetTransform().Forward();
    camera->Shake();
    EXPECT_EQ(camera->ShakeTimeValue, 0.0f);
    Tick(3);
    EXPECT_GT(engine::math::Angle(cam.LocalRotation(), engine::Quat(1, 0, 0, 0)), 0.01f);
    EXPECT_NEAR(glm::length(camera->GetTransform().Forward() - rigForward), 0.0f, 1e-5f);
    Tick(9);  // 0.2 s
    EXPECT_EQ(cam.LocalRotation(), engine::Quat(1, 0, 0, 0));
    camera->Shake();  // 0.2 s after the last: ignored
    EXPECT_NEAR(camera->ShakeTimeValue, 0.2f, 1e-4f);
    Tick(6);  // 0.3 s
    camera->Shake();
    EXPECT_EQ(camera->ShakeTimeValue, 0.0f);
    Tick(2);
    EXPECT_GT(engine::math::Angle(cam.LocalRotation(), engine::Quat(1, 0, 0, 0)), 0.01f);
    Tick(20);
    EXPECT_EQ(cam.LocalRotation(), engine::Quat(1, 0, 0, 0));
}

TEST_F(RunTest, HeldScreenRaisesTheTouchEventEveryFrame) {
    int touches = 0;
    static const char key = 0;
    game::EvtDispatcher::AddListener(game::Events::OnTouchStart,
                                     game::EvtHandler::Bind(this, &key, [&touches](game::EvtParams) { ++touches; }));
    Tick(3);
    EXPECT_EQ(touches, 0);
    Hold(100, 5);
    EXPECT_EQ(touches, 5);
    Up(100);
    Tick(5);
    EXPECT_EQ(touches, 5);
}

struct FollowCase {
    const char* name;
    bool smooth, stop;
    float afterOneStep, afterTwoSteps;  // x of the follower; the target is at x = 4
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class CameraFollowStep : public RunTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CameraFollowStep, MovesTowardTheObjectAtEachPhysicsStep) {
    const FollowCase& c = GetParam();
    engine::GameObject& target = world->CreateObject("Target");
    target.GetTransform().SetPosition({3, 0, 0});
    engine::GameObject& follower = world->CreateObject("Follower");
    auto& follow = follower.AddComponent<game::CameraFollow>();
    follow.player = &target;
    follow.offset = {1, 2, 0};
    follow.smooth = c.smooth;
    follow.IsStop = c.stop;
    EXPECT_EQ(game::CameraFollow::inst, &follow);
    world->Tick(0.021f);  // one physics step per frame
    EXPECT_NEAR(follower.GetTransform().Position().x, c.afterOneStep, 1e-5f);
    world->Tick(0.021f);
    EXPECT_NEAR(follower.GetTransform().Position().x, c.afterTwoSteps, 1e-5f);
    EXPECT_NEAR(follower.GetTransform().Position().y, c.stop ? 0.0f : c.afterTwoSteps / 2.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraFollowStep,
                         ::testing::Values(FollowCase{"SmoothMovesHalfway", true, false, 2, 3},
                                           FollowCase{"PlainJumpsToTheTarget", false, false, 4, 4},
                                           FollowCase{"StoppedStays", true, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
