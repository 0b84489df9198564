#include "RunFixture.h"

#include "engine/inspector/Inspector.h"

#include <string>
#include <vector>

using namespace testing_run;
using engine::InputEvent;
using T = InputEvent::Type;

namespace {

struct DeviceCase {
    const char* name;
    std::vector<InputEvent> runRight;  // hold and steer right at full tilt
    std::vector<InputEvent> steerLeft;  // still holding, steer left
    std::vector<InputEvent> letGo;
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class DevicePlay : public RunTest, public ::testing::WithParamInterface<DeviceCase> {
protected:
    void Send(const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events) scene.input->Push(e);
    }
    void Lower() {  // camera height 6: a drag's gain is 1
        camera->m_Offset.y = 6.0f - (player->GetPlayerTop().y + camera->m_PresetOffsets[1].y);
        Tick();
    }
};

// The hold runs the runner as a finger does (5 units/s after a quarter second), the steer
// moves its lateral target by 1.5 half-screens a second (6 units at gain 1), and letting go
// stops it as a lifted finger does.
TEST_P(DevicePlay, HoldRunsAndSteerMovesTheRunnerLikeADrag) {
    const DeviceCase& c = GetParam();
    scene.StartPlay();
    Tick(40);
    Lower();
    player->m_Speed = 0;
    player->m_TargetPosition = 0;
    Send(c.runRight);
    Tick(15);
    EXPECT_NEAR(player->m_Speed, 5.0f, 1e-4f);
    EXPECT_NEAR(player->m_TargetPosition, 1.5f, 1e-4f) << "15 frames of 0.1 units";
    Send(c.steerLeft);
    Tick(10);
    EXPECT_NEAR(player->m_TargetPosition, 0.5f, 1e-4f);
    EXPECT_NEAR(player->m_Speed, 5.0f, 1e-4f);
    Send(c.letGo);
    Tick(15);
    EXPECT_NEAR(player->m_Speed, 0.0f, 1e-4f) << "stopped a quarter second after letting go";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DevicePlay,
    ::testing::Values(
        DeviceCase{"Keyboard",
                   {InputEvent::Key(T::KeyDown, "space"), InputEvent::Key(T::KeyDown, "right")},
                   {InputEvent::Key(T::KeyUp, "right"), InputEvent::Key(T::KeyDown, "left")},
                   {InputEvent::Key(T::KeyUp, "left"), InputEvent::Key(T::KeyUp, "space")}},
        DeviceCase{"Gamepad",
                   {InputEvent::PadConnection(true), InputEvent::PadButton(T::PadButtonDown, "a"), InputEvent::PadStick(1, 0)},
                   {InputEvent::PadStick(-1, 0)},
                   {InputEvent::PadStick(0, 0), InputEvent::PadButton(T::PadButtonUp, "a")}},
        DeviceCase{"GamepadLostMidRun",
                   {InputEvent::PadConnection(true), InputEvent::PadButton(T::PadButtonDown, "a"), InputEvent::PadStick(1, 0)},
                   {InputEvent::PadStick(-1, 0)},
                   {InputEvent::PadConnection(false)}},
        DeviceCase{"ArrowAloneIsADrag",  // a steer without the hold is a finger down too
                   {InputEvent::Key(T::KeyDown, "right")},
                   {InputEvent::Key(T::KeyUp, "right"), InputEvent::Key(T::KeyDown, "left")},
                   {InputEvent::Key(T::KeyUp, "left")}}),
    [](const auto& info) { return std::string(info.param.name); });

// A held finger wins over the device steer, and nothing moves before Start.
TEST_F(RunTest, PointerWinsOverTheSteerAndNothingMovesBeforeStart) {
    scene.input->Push(InputEvent::Key(T::KeyDown, "right"));
    Tick(10);
    EXPECT_EQ(player->m_TargetPosition, 0.0f);
    EXPECT_EQ(player->m_Speed, 0.0f);

    scene.StartPlay();
    Tick(40);
    player->m_TargetPosition = 0;
    Down(640);
    Tick(10);  // the finger is still: the held arrow does not steer
    EXPECT_EQ(player->m_TargetPosition, 0.0f);
}

// The inspector edits the live runner through the game's registrations: a narrower track
// and a faster steer show in the next drag and the next held arrow.
TEST_F(RunTest, InspectorEditsTuneTheLiveRunner) {
    engine::Inspector inspector(*world, resources.Registry(), &resources);
    std::string error;
    ASSERT_TRUE(inspector.SetField(*player, "m_MaxXPosition", 1.0, &error)) << error;
    ASSERT_TRUE(inspector.SetField(*scene.inputManager, "m_SteerSpeed", 3.0, &error)) << error;
    EXPECT_FALSE(inspector.SetField(*player, "m_MaxXPosition", "wide", &error));
    scene.StartPlay();
    Tick(40);
    Drag(0, Width(), 8);
    EXPECT_NEAR(player->m_TargetPosition, 1.0f, 1e-5f);
    player->m_TargetPosition = -1.0f;
    scene.input->Push(InputEvent::Key(T::KeyDown, "right"));
    Tick(5);
    EXPECT_LT(player->m_TargetPosition, 1.0f);
    EXPECT_GT(player->m_TargetPosition, -1.0f + 5 * 3.0f * 4.0f / 60.0f - 1e-4f) << "at least the gain-1 steer of 3 half-screens a second";
}

}  // namespace
