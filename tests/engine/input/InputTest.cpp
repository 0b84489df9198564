/*
 * Checks how queued input turns into per-frame state. Events enter by script, by Push or from SDL
 * structs, and are read back once a frame has begun. Where the Input belongs to a World, Tick
 * begins the frame; elsewhere the test calls BeginFrame itself with a frame number and a time.
 * Down and up flags, deltas, scroll and typed text last one frame, so they have to be read before
 * the next one starts.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using T = InputEvent::Type;

namespace {

// "D" down this frame, "H" held, "U" up this frame, "." nothing, for the left button.
std::string PointerLetters(const Input& in) {
    // The queries are independent, so letters combine: the first frame of a press is both down and
    // held and gives DH, while the release frame gives U alone.
    std::string s;
    if (in.GetMouseButtonDown(0)) s += 'D';
    if (in.GetMouseButton(0)) s += 'H';
    if (in.GetMouseButtonUp(0)) s += 'U';
    return s.empty() ? "." : s;
}

std::string KeyLetters(const Input& in, std::string_view key) {
    std::string s;
    if (in.GetKeyDown(key)) s += 'D';
    if (in.GetKey(key)) s += 'H';
    if (in.GetKeyUp(key)) s += 'U';
    return s.empty() ? "." : s;
}

// Runs frames 1..count through a World (fixed 50 fps) and records the pointer each frame.
std::vector<std::string> RecordPointer(Input& input, World& world, int count) {
    std::vector<std::string> frames;
    for (int i = 0; i < count; ++i) {
        // Tick comes before the read, so frames[0] is frame 1 at 0.02 s. Each frame must be read
        // before the next tick, which clears its down and up flags.
        world.Tick(0.02f);
        frames.push_back(PointerLetters(input));
    }
    return frames;
}

}  // namespace

TEST(Input, ScriptedTapGivesDownHeldUpOnTheRightFrames) {
    World world;
    Input& input = world.AddSystem<Input>();
    // Pressed in frame 2 and kept for 2 frames, so the release falls in frame 2 + 2 = 4: frames 2
    // and 3 are held, frame 4 gives U.
    input.ScriptTap(2, 100, 50, 2);
    input.ScriptAtFrame(3, InputEvent::Pointer(T::PointerMove, 130, 40));
    EXPECT_EQ((std::vector<std::string>{".", "DH", "H", "U", "."}), RecordPointer(input, world, 5));
    EXPECT_FALSE(input.HasScriptPending());
}

TEST(Input, TimedScriptAndSameFramePressReleaseAreDeterministic) {
    World world;
    Input& input = world.AddSystem<Input>();
    // 0.05 s is reached at frame 3 (t = 0.06); a press and release queued for one frame
    // are split so the click is seen, and events keep their queue order.
    input.ScriptAtTime(0.05, InputEvent::Pointer(T::PointerDown, 10, 10));
    input.ScriptAtTime(0.05, InputEvent::Pointer(T::PointerUp, 10, 10));
    // Three events share frame 5, but the button changes only once a frame: down in 5, the up
    // waits for 6, the second down for 7. No further release is queued, so frame 8 is still held.
    input.ScriptAtFrame(5, InputEvent::Pointer(T::PointerDown, 20, 20));
    input.ScriptAtFrame(5, InputEvent::Pointer(T::PointerUp, 20, 20));
    input.ScriptAtFrame(5, InputEvent::Pointer(T::PointerDown, 30, 30));
    EXPECT_EQ((std::vector<std::string>{".", ".", "DH", "U", "DH", "U", "DH", "H"}), RecordPointer(input, world, 8));
    EXPECT_EQ(Vec2(30, 30), input.MousePosition());
}

TEST(Input, PositionDeltaScrollAndBottomLeftOrigin) {
    Input input;
    input.SetScreenSize(800, 600);
    input.Push(InputEvent::Pointer(T::PointerMove, 100, 150));
    input.BeginFrame(1, 0.0);
    input.Push(InputEvent::Pointer(T::PointerMove, 120, 145));
    input.Push(InputEvent::Pointer(T::PointerMove, 130, 140));
    input.Push(InputEvent::Pointer(T::Scroll, 0, 2));
    input.BeginFrame(2, 0.02);
    EXPECT_EQ(Vec2(130, 140), input.MousePosition());
    // The y axis is flipped against the screen height: 600 - 140 = 460.
    EXPECT_EQ(Vec2(130, 460), input.MousePositionBottomLeft());
    // The delta runs from the last frame's position to this one's: 130 - 100 = 30 and 140 - 150 =
    // -10, with both moves added up.
    EXPECT_EQ(Vec2(30, -10), input.PointerDelta());
    EXPECT_EQ(Vec2(0, 2), input.Scroll());
    input.BeginFrame(3, 0.04);
    EXPECT_EQ(Vec2(0, 0), input.PointerDelta());
    EXPECT_EQ(Vec2(0, 0), input.Scroll());
}

TEST(Input, KeyPressesByNameAndCodeAndTypedText) {
    Input input;
    input.ScriptKeyPress(1, "Space", 2);
    input.ScriptAtFrame(1, InputEvent::Typed("hé"));
    std::vector<std::string> frames;
    for (uint64_t f = 1; f <= 4; ++f) {
        input.BeginFrame(f, 0.0);
        // Scripted as "Space" and asked for as "space": upper and lower case name the same key.
        frames.push_back(KeyLetters(input, "space"));
        if (f == 1) {
            EXPECT_TRUE(input.GetKeyDown(int(SDLK_SPACE)));
            EXPECT_TRUE(input.AnyKeyDown());
            EXPECT_EQ("hé", input.InputString());
        } else {
            EXPECT_EQ("", input.InputString());
        }
    }
    EXPECT_EQ((std::vector<std::string>{"DH", "H", "U", "."}), frames);
    EXPECT_FALSE(input.GetKey("a"));  // never seen
}

TEST(Input, SdlEventsDriveThePointerKeysAndFocus) {
    Input input;
    input.SetScreenSize(1000, 500);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;  // synthesised from a touch: ignored
    e.button.button = SDL_BUTTON_LEFT;
    FeedSdlEvent(input, &e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, so the screen size set above scales
    // them: 0.25 * 1000 = 250 and 0.5 * 500 = 250.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    FeedSdlEvent(input, &e);
    e.tfinger.fingerId = 8;  // a second finger does not move the pointer
    e.tfinger.x = 0.9f;
    FeedSdlEvent(input, &e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    FeedSdlEvent(input, &e);
    input.BeginFrame(1, 0.0);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.IsTouchScreen());
    EXPECT_EQ(Vec2(250, 250), input.MousePosition());
    EXPECT_TRUE(input.GetKeyDown("A"));

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    FeedSdlEvent(input, &e);
    input.BeginFrame(2, 0.02);
    EXPECT_FALSE(input.HasFocus());
    EXPECT_TRUE(input.GetMouseButtonUp(0));  // losing focus releases what was held
    EXPECT_TRUE(input.GetKeyUp("a"));
    // Regaining focus presses nothing again: no SDL event ever lifted finger 7, yet the pointer
    // reads as idle.
    FeedFocus(input, true);
    input.BeginFrame(3, 0.04);
    EXPECT_TRUE(input.HasFocus());
    EXPECT_EQ(".", PointerLetters(input));
}

TEST(Input, RumbleWithoutAControllerIsLoggedOnceAndCounted) {
    LogCapture log;
    Input input;
    EXPECT_FALSE(input.Rumble(0.5f, 0.8f, 40));
    // Both calls fail and both are counted; only the log line is limited to one.
    EXPECT_FALSE(input.Rumble(0.5f, 0.8f, 40));
    EXPECT_TRUE(log.Contains("haptic: no controller to rumble (40 ms)"));
    EXPECT_EQ(1, log.Count("haptic: no controller"));
    EXPECT_EQ(2, input.RumbleCount());
}

// The steer and the hold gather the keyboard and a controller; a lost controller lets go of
// its buttons and centres its stick, while the keyboard's keys stay held.
TEST(Input, SteerAndHoldComeFromKeysAndTheControllerUntilItIsLost) {
    struct Frame {
        std::vector<InputEvent> events;
        Vec2 steer;
        const char* hold;  // "D" down, "H" held, "U" up, "." nothing
    };
    auto key = [](T type, const char* name) { return InputEvent::Key(type, name); };
    auto pad = [](T type, const char* name) { return InputEvent::PadButton(type, name); };
    // Rows build on each other, since held keys and the stick's position carry over. The stick is
    // rescaled beyond its dead zone: a linear ramp from 0.2 to 1 turns 0.6 into 0.4 / 0.8 = 0.5. A
    // full diagonal is cut to length 1, which is 0.70711 per axis; the d-pad's -1 in x and the
    // down key's -1 in y then leave -0.2929 on both.
    std::vector<Frame> frames = {
        {{}, {0, 0}, "."},
        {{key(T::KeyDown, "right")}, {1, 0}, "."},
        {{key(T::KeyDown, "left")}, {0, 0}, "."},                        // both arrows cancel out
        {{key(T::KeyUp, "right"), key(T::KeyDown, "space")}, {-1, 0}, "DH"},
        {{key(T::KeyUp, "left"), key(T::KeyUp, "space")}, {0, 0}, "U"},
        {{InputEvent::PadConnection(true), InputEvent::PadStick(0.1f, -0.15f)}, {0, 0}, "."},  // inside the dead zone
        {{InputEvent::PadStick(0.6f, 0), pad(T::PadButtonDown, "a")}, {0.5f, 0}, "DH"},
        {{InputEvent::PadStick(1, 1), key(T::KeyDown, "space")}, {0.70711f, 0.70711f}, "H"},  // length kept <= 1
        {{key(T::KeyUp, "space")}, {0.70711f, 0.70711f}, "H"},  // the pad still holds
        {{pad(T::PadButtonDown, "dpleft"), key(T::KeyDown, "down")}, {-0.2929f, -0.2929f}, "H"},
        {{InputEvent::PadConnection(false)}, {0, -1}, "U"},  // lost: "pad a" and the d-pad let go
    };
    Input input;
    for (size_t i = 0; i < frames.size(); ++i) {
        for (const InputEvent& e : frames[i].events) input.Push(e);
        input.BeginFrame(i + 1, double(i) * 0.02);
        // Space and "pad a" feed one hold: a second source joining gives no new D, and U comes
        // only when the last one lets go.
        std::string hold = std::string(input.GetHoldDown() ? "D" : "") + (input.GetHold() ? "H" : "") + (input.GetHoldUp() ? "U" : "");
        EXPECT_EQ(frames[i].hold, hold.empty() ? "." : hold) << "frame " << i;
        EXPECT_NEAR(frames[i].steer.x, input.Steer().x, 1e-3f) << "frame " << i;
        EXPECT_NEAR(frames[i].steer.y, input.Steer().y, 1e-3f) << "frame " << i;
    }
    EXPECT_FALSE(input.HasController());
    EXPECT_TRUE(input.GetKeyUp("pad a"));
    EXPECT_TRUE(input.GetKey("down"));
}

TEST(Input, ScriptedPadPressAndSdlControllerEventsOfNoOpenController) {
    World world;
    Input& input = world.AddSystem<Input>();
    // A scripted connection needs no real device and opens no SDL controller, which the second
    // half of the test relies on.
    input.ScriptAtFrame(1, InputEvent::PadConnection(true));
    input.ScriptPadPress(2, "start", 2);
    std::vector<std::string> frames;
    for (int i = 0; i < 5; ++i) {
        world.Tick(0.02f);
        frames.push_back(KeyLetters(input, "pad start"));
    }
    EXPECT_EQ((std::vector<std::string>{".", "DH", "H", "U", "."}), frames);
    EXPECT_TRUE(input.HasController());

    // Button, stick and removal events of a controller this input never opened are ignored.
    SDL_Event e{};
    // Button A would show up as a hold if it got through, and the removal would clear
    // HasController, so the checks after the tick cover both.
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    FeedSdlEvent(input, &e);
    e = {};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    FeedSdlEvent(input, &e);
    world.Tick(0.02f);
    EXPECT_FALSE(input.GetHold());
    EXPECT_TRUE(input.HasController());
}
