// Pointer, keyboard and controller input, sampled once per frame at frame begin.
// The window loop feeds raw events between frames (FeedSdlEvent, or the Push* calls), and
// headless runs and tests queue scripted events at frame numbers or times; OnFrameBegin
// applies whatever arrived, so every read during the frame sees the same state.
//
// Pointer: the left mouse button is the primary finger; a touch screen's first finger
// drives the same pointer (mouse events SDL synthesises from touches are ignored). A press
// and release inside one frame are split over two frames so no click is lost.
// Positions are window pixels, origin top-left (PointerPositionBottomLeft flips y).
// Game controller: buttons read as keys named "pad a", "pad start", "pad dpleft" (SDL's
// button names after "pad "); the left stick is LeftStick(). Losing the controller
// releases its buttons and centres the stick (their up events come next frame).
// Device play: Steer() is the left stick, the arrow keys and the d-pad as one axis, and
// GetHold*() is the space bar or the controller's south face button ("pad a") as one
// held button, for games that turn them into a drag and a finger.
// Haptics: Rumble drives an open game controller's motors; without one a log line is written.
// Owns no SDL types in this header; not thread-safe.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One raw input event, as the window loop or the script delivers it.
struct InputEvent {
    enum class Type : uint8_t {
        PointerDown, PointerUp, PointerMove, Scroll, KeyDown, KeyUp, Text, Focus,
        PadButtonDown, PadButtonUp, PadStick, PadAdded, PadRemoved
    };
    Type type = Type::PointerMove;
    int button = 0;             // pointer: 0 left (the finger), 1 right, 2 middle
    Vec2 position{0.0f};        // pointer: window pixels, top-left origin; scroll: wheel steps;
                                // pad stick: the left stick in [-1, 1], y up
    std::array<char, 32> text{};  // key name (lower case) or typed text (UTF-8); focus: "1" or "";
                                  // pad button: SDL's name ("a", "start", "dpleft")

    static InputEvent Pointer(Type type, float x, float y, int button = 0);
    static InputEvent Key(Type type, std::string_view name);
    static InputEvent Typed(std::string_view utf8);
    static InputEvent PadButton(Type type, std::string_view name);  // PadButtonDown or PadButtonUp
    static InputEvent PadStick(float x, float y);                   // raw, before the dead zone
    static InputEvent PadConnection(bool added);
};

class Input : public WorldSystem {
public:
    static constexpr int ButtonCount = 3;
    static constexpr int MaxKeys = 48;  // distinct keys tracked at once

    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Pointer, as sampled at the start of this frame.
    bool GetMouseButtonDown(int button) const;  // went down this frame
    bool GetMouseButton(int button) const;      // held (true on the down frame too)
    bool GetMouseButtonUp(int button) const;    // released this frame
    Vec2 MousePosition() const { return m_Position; }  // pixels, origin top-left
    Vec2 MousePositionBottomLeft() const { return {m_Position.x, float(m_ScreenHeight) - m_Position.y}; }
    Vec2 PointerDelta() const { return m_Delta; }  // pixels moved this frame
    Vec2 Scroll() const { return m_Scroll; }       // wheel steps this frame (y up)
    bool IsTouchScreen() const { return m_SawTouch; }

    // Keyboard by name ("a", "space", "return", "escape", "left", "backspace"; case does not
    // matter) or by SDL keycode.
    bool GetKeyDown(std::string_view name) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool GetKeyDown(int sdlKeycode) const;
    bool GetKey(int sdlKeycode) const;
    bool GetKeyUp(int sdlKeycode) const;
    bool AnyKeyDown() const;
    // Text typed this frame (UTF-8), for input fields. Backspace and return come as keys.
    std::string_view InputString() const { return m_Text; }
    // Asks the platform to deliver text events (SDL_StartTextInput); harmless headless.
    void SetTextInputActive(bool active);

    // Window. Set by the window loop (or the headless runner) whenever the size changes.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return m_ScreenWidth; }
    int ScreenHeight() const { return m_ScreenHeight; }
    // Losing focus releases every held button and key (their up events come next frame).
    bool HasFocus() const { return m_HasFocus; }

    // Rumbles an open game controller: both motors in [0, 1] for the given time. Returns
    // false (and logs the pulse) when no controller can rumble. Named pulses are the
    // haptics service's; it calls this.
    bool Rumble(float lowStrength, float highStrength, int milliseconds);
    int RumbleCount() const { return m_RumbleCount; }  // rumbles asked for so far
    // A controller is attached (opened through SDL, or announced by a scripted PadAdded).
    bool HasController() const { return m_Controller != nullptr || m_PadConnected; }
    // Opens the first attached game controller, when SDL's controller subsystem is up.
    void OpenController();
    // Starts SDL's controller subsystem (the window loop calls it once) and opens the first
    // controller; later ones attach through FeedSdlEvent. False when SDL cannot.
    bool EnableControllers();

    // Device play, as sampled at the start of this frame.
    static constexpr float StickDeadZone = 0.2f;  // of full travel; the rest is rescaled to [0, 1]
    Vec2 LeftStick() const { return m_Stick; }    // dead zone applied, length <= 1, y up
    // Left stick, arrow keys and d-pad together; length <= 1, y up.
    Vec2 Steer() const;
    bool GetHold() const { return m_Hold; }                    // space or "pad a" held
    bool GetHoldDown() const { return m_Hold && !m_WasHold; }  // went down this frame
    bool GetHoldUp() const { return !m_Hold && m_WasHold; }    // released this frame

    // Raw events for the next frame (the window loop, FeedSdlEvent).
    void Push(const InputEvent& event);
    void PushFocus(bool hasFocus);

    // Scripted input: the event is delivered at the start of frame `frame` (World frame
    // numbers start at 1), or of the first frame whose unscaled time reaches `seconds`.
    void ScriptAtFrame(uint64_t frame, const InputEvent& event);
    void ScriptAtTime(double seconds, const InputEvent& event);
    // Down at `frame`, up at `frame + heldFrames` (same position).
    void ScriptTap(uint64_t frame, float x, float y, uint64_t heldFrames = 1);
    void ScriptKeyPress(uint64_t frame, std::string_view key, uint64_t heldFrames = 1);
    void ScriptPadPress(uint64_t frame, std::string_view button, uint64_t heldFrames = 1);
    bool HasScriptPending() const { return m_NextByFrame < m_ByFrame.size() || m_NextByTime < m_ByTime.size(); }

    int Order() const override { return -100; }
    void OnFrameBegin(World& world) override;
    // The same step without a World (tools and tests): frame number and unscaled time.
    void BeginFrame(uint64_t frame, double unscaledTime);

private:
    struct KeyState {
        std::array<char, 32> name{};
        bool down = false, held = false, up = false;
    };
    struct Scripted {
        uint64_t frame = 0;
        double seconds = 0.0;
        InputEvent event;
    };

    // Applies one event; false when it must wait for the next frame.
    bool Apply(const InputEvent& event);
    KeyState* FindKey(std::string_view name);
    const KeyState* FindKey(std::string_view name) const;
    const KeyState* FindKeyByCode(int code) const;
    void ReleaseAll();
    void ReleasePad();
    bool ApplyKey(std::string_view name, bool down);

    bool m_Down[ButtonCount] = {}, m_Held[ButtonCount] = {}, m_Up[ButtonCount] = {};
    Vec2 m_Position{0.0f};
    Vec2 m_FramePosition{0.0f};  // position at the previous frame begin
    Vec2 m_Delta{0.0f};
    Vec2 m_Scroll{0.0f};
    bool m_SawTouch = false;
    std::vector<KeyState> m_Keys;
    std::string m_Text;
    std::vector<InputEvent> m_Pending;
    std::vector<InputEvent> m_Deferred;
    std::vector<InputEvent> m_Work;
    std::vector<Scripted> m_ByFrame;  // sorted by frame, stable
    std::vector<Scripted> m_ByTime;   // sorted by seconds, stable
    size_t m_NextByFrame = 0, m_NextByTime = 0;
    int m_ScreenWidth = 1280, m_ScreenHeight = 720;
    bool m_HasFocus = true;
    int m_RumbleCount = 0;
    bool m_ToldNoController = false;  // the missing controller is logged at the first pulse only
    void* m_Controller = nullptr;  // SDL_GameController*
    bool m_PadConnected = false;
    Vec2 m_Stick{0.0f};
    bool m_Hold = false, m_WasHold = false;
    bool m_StartedControllers = false;  // this object started SDL's controller subsystem
    bool m_HasTouchFinger = false;
    int64_t m_TouchFingerId = 0;

    friend void FeedSdlEvent(Input&, const void*);
};

// Forwards one SDL_Event (passed as const SDL_Event*) to input: mouse, touch, wheel, keys,
// text, window focus and size, controller attach and detach. Other events are ignored.
void FeedSdlEvent(Input& input, const void* sdlEvent);
// The window loop's focus notice, for loops that track focus themselves.
void FeedFocus(Input& input, bool hasFocus);

}  // namespace engine
