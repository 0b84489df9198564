/*
 * Turns window, controller and scripted events into input state that holds still for a frame.
 * Events are queued by Push or the Script methods, and BeginFrame merges and applies them once per
 * frame; the query methods then read the result. A button or key shows at most one edge per frame
 * from ordinary events: the opposite edge, and everything after it, waits for the next frame, so a
 * press and release that arrive together are both seen. Opening or closing a controller and
 * changing the screen size take effect at once, outside the queue.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Strengths and lengths picked to feel like the usual phone pulse presets.

void CopyName(std::array<char, 32>& out, std::string_view text, bool lower) {
    // Keeps at most 31 bytes and cuts the rest, so the zero fill leaves a terminator in place.
    out.fill('\0');
    size_t n = std::min(text.size(), out.size() - 1);
    for (size_t i = 0; i < n; ++i) out[i] = lower ? char(std::tolower(static_cast<unsigned char>(text[i]))) : text[i];
}

// The stored name is lower case already, so only the query is folded: "Space" finds "space". The
// query's length is capped like the stored one, so an overlong name still matches its own cut
// form.
bool SameName(const std::array<char, 32>& stored, std::string_view name) {
    size_t n = std::strlen(stored.data());
    if (n != std::min(name.size(), stored.size() - 1)) return false;
    for (size_t i = 0; i < n; ++i)
        if (stored[i] != char(std::tolower(static_cast<unsigned char>(name[i])))) return false;
    return true;
}

// Controller buttons live among the keys under this prefix ("pad a").
constexpr std::string_view PadPrefix = "pad ";

bool IsPadKey(const std::array<char, 32>& name) { return std::string_view(name.data()).substr(0, PadPrefix.size()) == PadPrefix; }

// Rescales what lies beyond the dead zone, so the output starts from 0 at its edge instead of
// jumping. With a dead zone of 0.2, an input of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives
// -0.5.
float DeadZone(float v) {
    float a = std::abs(v);
    if (a <= Input::StickDeadZone) return 0.0f;
    return std::copysign(std::min((a - Input::StickDeadZone) / (1.0f - Input::StickDeadZone), 1.0f), v);
}

// Shortens (1, 1) to about (0.71, 0.71) and leaves vectors of length 1 or less alone, which also
// avoids dividing by zero.
Vec2 ClampLength(Vec2 v) {
    float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

}  // namespace

// The name is kept without the "pad " prefix; Apply adds it.
InputEvent InputEvent::PadButton(Type type, std::string_view name) {
    InputEvent e;
    e.type = type;
    CopyName(e.text, name, true);
    return e;
}

InputEvent InputEvent::PadStick(float x, float y) {
    InputEvent e;
    e.type = Type::PadStick;
    e.position = {x, y};
    return e;
}

InputEvent InputEvent::PadConnection(bool added) {
    InputEvent e;
    e.type = added ? Type::PadAdded : Type::PadRemoved;
    return e;
}

// Also carries wheel amounts for Scroll, with x and y as distances instead of a place.
InputEvent InputEvent::Pointer(Type type, float x, float y, int button) {
    InputEvent e;
    e.type = type;
    e.position = {x, y};
    e.button = button;
    return e;
}

InputEvent InputEvent::Key(Type type, std::string_view name) {
    InputEvent e;
    e.type = type;
    CopyName(e.text, name, true);
    return e;
}

// Typed text keeps its case, unlike key names.
InputEvent InputEvent::Typed(std::string_view utf8) {
    InputEvent e;
    e.type = Type::Text;
    CopyName(e.text, utf8, false);
    return e;
}

Input::Input() {
    // ApplyKey stops adding at MaxKeys, so the vector does not reallocate and pointers from
    // FindKey stay good.
    m_Keys.reserve(MaxKeys);
    m_Text.reserve(64);
    m_Pending.reserve(64);
    m_Deferred.reserve(64);
    m_Work.reserve(64);
}

Input::~Input() {
    // SDL may have been shut down before this object goes; the controller is closed only while its
    // subsystem is still running. The subsystem is given back only if EnableControllers started
    // it.
    if (m_Controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_GameControllerClose(static_cast<SDL_GameController*>(m_Controller));
    if (m_StartedControllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// True means the subsystem is running, not that a controller was found. One plugged in later
// arrives through FeedSdlEvent.
bool Input::EnableControllers() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning("input: game controllers unavailable: {}", SDL_GetError());
            return false;
        }
        m_StartedControllers = true;
    }
    OpenController();
    return true;
}

Vec2 Input::Steer() const {
    auto axis = [this](const char* negative, const char* positive, const char* padNegative, const char* padPositive) {
        // Keyboard and pad count once together, and opposite directions cancel.
        return float(GetKey(positive) || GetKey(padPositive)) - float(GetKey(negative) || GetKey(padNegative));
    };
    Vec2 keys(axis("left", "right", "pad dpleft", "pad dpright"), axis("down", "up", "pad dpdown", "pad dpup"));
    // Right and up held give (1, 1), cut to length 1 so diagonals are no faster. A stick pushed
    // fully right with the left key held gives zero.
    return ClampLength(m_Stick + keys);
}

bool Input::GetMouseButtonDown(int button) const { return button >= 0 && button < ButtonCount && m_Down[button]; }
bool Input::GetMouseButton(int button) const { return button >= 0 && button < ButtonCount && m_Held[button]; }
bool Input::GetMouseButtonUp(int button) const { return button >= 0 && button < ButtonCount && m_Up[button]; }

// A key gets an entry on its first press and keeps it, so null means it has not been pressed yet;
// the queries read that as false.
Input::KeyState* Input::FindKey(std::string_view name) {
    for (KeyState& k : m_Keys)
        if (SameName(k.name, name)) return &k;
    return nullptr;
}

const Input::KeyState* Input::FindKey(std::string_view name) const {
    for (const KeyState& k : m_Keys)
        if (SameName(k.name, name)) return &k;
    return nullptr;
}

// Goes through SDL's key name because that is what FeedSdlEvent stores. A code without a name
// finds nothing.
const Input::KeyState* Input::FindKeyByCode(int code) const {
    const char* name = SDL_GetKeyName(SDL_Keycode(code));  // a static table: no allocation
    return name && *name ? FindKey(name) : nullptr;
}

bool Input::GetKeyDown(std::string_view name) const { auto* k = FindKey(name); return k && k->down; }
bool Input::GetKey(std::string_view name) const { auto* k = FindKey(name); return k && k->held; }
bool Input::GetKeyUp(std::string_view name) const { auto* k = FindKey(name); return k && k->up; }
bool Input::GetKeyDown(int code) const { auto* k = FindKeyByCode(code); return k && k->down; }
bool Input::GetKey(int code) const { auto* k = FindKeyByCode(code); return k && k->held; }
bool Input::GetKeyUp(int code) const { auto* k = FindKeyByCode(code); return k && k->up; }

// Counts controller buttons, which live among the keys, but not mouse buttons.
bool Input::AnyKeyDown() const {
    return std::any_of(m_Keys.begin(), m_Keys.end(), [](const KeyState& k) { return k.down; });
}

void Input::SetTextInputActive(bool active) {
    // Without the video subsystem, as in a headless run, there is no text input to switch.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (active) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void Input::SetScreenSize(int width, int height) {
    m_ScreenWidth = std::max(width, 1);
    m_ScreenHeight = std::max(height, 1);
}

// Counts each request, whether or not a controller answers; true means SDL accepted the pulse.
// Strengths are clamped to 0..1 and scaled to 16 bits, so 0.5 becomes 32767.
bool Input::Rumble(float lowStrength, float highStrength, int milliseconds) {
    ++m_RumbleCount;
    if (m_Controller) {
        auto low = Uint16(std::clamp(lowStrength, 0.0f, 1.0f) * 65535.0f);
        auto high = Uint16(std::clamp(highStrength, 0.0f, 1.0f) * 65535.0f);
        if (SDL_GameControllerRumble(static_cast<SDL_GameController*>(m_Controller), low, high, Uint32(milliseconds)) == 0)
            return true;
        Log::WarningOnce("haptic.rumble", fmt::format("haptic: the controller cannot rumble: {}", SDL_GetError()));
    }
    if (!m_ToldNoController) {
        m_ToldNoController = true;
        Log::Info("haptic: no controller to rumble ({} ms); later pulses are only counted", milliseconds);
    }
    return false;
}

// Holds one controller at a time: returns at once when one is open, otherwise takes the first that
// opens. The connection is reported through the queue, so it keeps its place among the other
// events.
void Input::OpenController() {
    if (m_Controller || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            m_Controller = c;
            Push(InputEvent::PadConnection(true));
            Log::Info("input: game controller '{}'", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
            return;
        }
    }
}

void Input::Push(const InputEvent& event) { m_Pending.push_back(event); }

void Input::PushFocus(bool hasFocus) {
    InputEvent e;
    e.type = InputEvent::Type::Focus;
    // The flag travels in the first text byte, '1' for gained, and Apply reads it back from there.
    e.text[0] = hasFocus ? '1' : '\0';
    Push(e);
}

void Input::ScriptAtFrame(uint64_t frame, const InputEvent& event) {
    // The search starts at the play cursor, so played entries stay untouched, and events for the
    // same frame keep the order they were added in. If frame 5 has played and 10 waits, an event
    // for frame 3 lands before 10 and plays at the next BeginFrame.
    auto at = std::upper_bound(m_ByFrame.begin() + long(m_NextByFrame), m_ByFrame.end(), frame,
                               [](uint64_t f, const Scripted& s) { return f < s.frame; });
    m_ByFrame.insert(at, Scripted{frame, 0.0, event});
}

void Input::ScriptAtTime(double seconds, const InputEvent& event) {
    auto at = std::upper_bound(m_ByTime.begin() + long(m_NextByTime), m_ByTime.end(), seconds,
                               [](double t, const Scripted& s) { return t < s.seconds; });
    m_ByTime.insert(at, Scripted{0, seconds, event});
}

void Input::ScriptTap(uint64_t frame, float x, float y, uint64_t heldFrames) {
    ScriptAtFrame(frame, InputEvent::Pointer(InputEvent::Type::PointerDown, x, y));
    // The release comes at least one frame after the press. Pressed at frame 10 and held for 3, it
    // is released at 13; held for 0, at 11.
    ScriptAtFrame(frame + std::max<uint64_t>(heldFrames, 1), InputEvent::Pointer(InputEvent::Type::PointerUp, x, y));
}

void Input::ScriptKeyPress(uint64_t frame, std::string_view key, uint64_t heldFrames) {
    ScriptAtFrame(frame, InputEvent::Key(InputEvent::Type::KeyDown, key));
    ScriptAtFrame(frame + std::max<uint64_t>(heldFrames, 1), InputEvent::Key(InputEvent::Type::KeyUp, key));
}

void Input::ScriptPadPress(uint64_t frame, std::string_view button, uint64_t heldFrames) {
    ScriptAtFrame(frame, InputEvent::PadButton(InputEvent::Type::PadButtonDown, button));
    ScriptAtFrame(frame + std::max<uint64_t>(heldFrames, 1), InputEvent::PadButton(InputEvent::Type::PadButtonUp, button));
}

// A removed controller sends no more button releases, so its held buttons are let go here;
// otherwise they would stay down.
void Input::ReleasePad() {
    for (KeyState& k : m_Keys)
        if (k.held && IsPadKey(k.name)) k.held = false, k.up = true;
    m_Stick = Vec2(0.0f);
}

// Used on focus loss, when later releases may go to another window. It sets the up edges directly,
// without waiting for a later frame as Apply does. Forgetting the finger lets the next touch drive
// the pointer.
void Input::ReleaseAll() {
    for (int b = 0; b < ButtonCount; ++b)
        if (m_Held[b]) m_Held[b] = false, m_Up[b] = true;
    for (KeyState& k : m_Keys)
        if (k.held) k.held = false, k.up = true;
    m_Stick = Vec2(0.0f);
    m_HasTouchFinger = false;
}

// Returns false when the event must wait for the next frame, and true when it is done with, even
// if it changed nothing.
bool Input::ApplyKey(std::string_view name, bool down) {
    KeyState* k = FindKey(name);
    if (!k) {
        // A release of an unknown key, or a press with the table full, is dropped as handled so
        // that it does not hold up the queue.
        if (!down || m_Keys.size() >= size_t(MaxKeys)) return true;
        k = &m_Keys.emplace_back();
        CopyName(k->name, name, true);
    }
    // Down and up in one batch: the down sets k->down, then the up finds it set and returns false.
    // Next frame the edges are cleared and the up goes through.
    if (down ? k->up : k->down) return false;
    if (down == k->held) return true;
    k->held = down;
    (down ? k->down : k->up) = true;
    return true;
}

bool Input::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::PointerDown:
    case T::PointerUp: {
        // An out-of-range button is moved to the nearest valid index, which keeps the array
        // accesses in bounds.
        int b = std::clamp(e.button, 0, ButtonCount - 1);
        bool down = e.type == T::PointerDown;
        if (down ? m_Up[b] : m_Down[b]) return false;  // the other edge happened this frame
        if (down == m_Held[b]) return true;             // already in that state
        m_Held[b] = down;
        (down ? m_Down : m_Up)[b] = true;
        m_Position = e.position;
        return true;
    }
    case T::PointerMove: m_Position = e.position; return true;
    case T::Scroll: m_Scroll += e.position; return true;
    case T::KeyDown:
    case T::KeyUp: return ApplyKey(e.text.data(), e.type == T::KeyDown);
    case T::PadButtonDown:
    case T::PadButtonUp: {
        std::array<char, 32> name{};
        std::string_view button(e.text.data());
        // Builds "pad a" from "a". At most 27 bytes follow the 4-byte prefix, which leaves the
        // last of the 32 as terminator.
        std::memcpy(name.data(), PadPrefix.data(), PadPrefix.size());
        std::memcpy(name.data() + PadPrefix.size(), button.data(), std::min(button.size(), name.size() - PadPrefix.size() - 1));
        return ApplyKey(name.data(), e.type == T::PadButtonDown);
    }
    // The dead zone works on each axis alone, then the pair is cut to length 1.
    case T::PadStick: m_Stick = ClampLength(Vec2(DeadZone(e.position.x), DeadZone(e.position.y))); return true;
    case T::PadAdded: m_PadConnected = true; return true;
    case T::PadRemoved:
        m_PadConnected = false;
        ReleasePad();
        return true;
    case T::Text: m_Text += e.text.data(); return true;
    case T::Focus:
        m_HasFocus = e.text[0] == '1';
        // With the focus gone, held input is released now.
        if (!m_HasFocus) ReleaseAll();
        return true;
    }
    return true;
}

void Input::BeginFrame(uint64_t frame, double unscaledTime) {
    // Edges, text and scroll last one frame and are cleared here; held states, the stick and the
    // position carry on.
    for (int b = 0; b < ButtonCount; ++b) m_Down[b] = m_Up[b] = false;
    for (KeyState& k : m_Keys) k.down = k.up = false;
    m_Text.clear();
    m_Scroll = Vec2(0.0f);
    m_FramePosition = m_Position;

    // Order: what waited from last frame, then the script, then the window's events.
    m_Work.clear();
    m_Work.insert(m_Work.end(), m_Deferred.begin(), m_Deferred.end());
    m_Deferred.clear();
    // Takes events for earlier frames too, so one scripted late or for a skipped frame still
    // plays.
    for (; m_NextByFrame < m_ByFrame.size() && m_ByFrame[m_NextByFrame].frame <= frame; ++m_NextByFrame)
        m_Work.push_back(m_ByFrame[m_NextByFrame].event);
    for (; m_NextByTime < m_ByTime.size() && m_ByTime[m_NextByTime].seconds <= unscaledTime + 1e-9; ++m_NextByTime)
        m_Work.push_back(m_ByTime[m_NextByTime].event);
    m_Work.insert(m_Work.end(), m_Pending.begin(), m_Pending.end());
    m_Pending.clear();
    // A fully played script is emptied, so the list does not keep growing and the cursor starts
    // over.
    if (m_NextByFrame == m_ByFrame.size()) m_ByFrame.clear(), m_NextByFrame = 0;
    if (m_NextByTime == m_ByTime.size()) m_ByTime.clear(), m_NextByTime = 0;

    // The first event that must wait stops the whole pass, not just its own key, so events keep
    // their order. For down, move, up in one batch, the down and the move apply and the up waits
    // along with whatever follows it.
    size_t i = 0;
    for (; i < m_Work.size(); ++i)
        if (!Apply(m_Work[i])) break;
    m_Deferred.insert(m_Deferred.end(), m_Work.begin() + long(i), m_Work.end());
    // Measured over the events applied this frame. A press moves the position too, so a touch
    // landing elsewhere shows up as movement.
    m_Delta = m_Position - m_FramePosition;
    // The previous value is saved first, so the two together show when holding began or ended.
    m_WasHold = m_Hold;
    m_Hold = GetKey("space") || GetKey("pad a");
}

void Input::OnFrameBegin(World& world) { BeginFrame(world.GetTime().frameCount, world.GetTime().unscaledTime); }

void FeedFocus(Input& input, bool hasFocus) { input.PushFocus(hasFocus); }

void FeedSdlEvent(Input& input, const void* sdlEvent) {
    if (!sdlEvent) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    using T = InputEvent::Type;
    // Maps SDL's buttons to left 0, right 1 and middle 2.
    auto button = [](Uint8 b) { return b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : 0; };
    // Compares instance ids, so events from controllers other than the open one are ignored.
    auto isOurs = [&input](SDL_JoystickID which) {
        return input.m_Controller &&
               SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(input.m_Controller))) == which;
    };
    // SDL gives finger positions as fractions of the window; 0.5 across a width of 1080 becomes
    // 540.
    auto fingerAt = [&](const SDL_TouchFingerEvent& f, T type) {
        return InputEvent::Pointer(type, f.x * float(input.ScreenWidth()), f.y * float(input.ScreenHeight()));
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also makes mouse events out of touches. The finger cases below handle those, so
        // without this check a tap would arrive twice.
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        // The mapping above turns unknown buttons into 0, so side buttons have to be turned away
        // first or they would act as left clicks.
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT && e.button.button != SDL_BUTTON_MIDDLE) return;
        input.Push(InputEvent::Pointer(e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp, float(e.button.x),
                                       float(e.button.y), button(e.button.button)));
        return;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        input.Push(InputEvent::Pointer(T::PointerMove, float(e.motion.x), float(e.motion.y)));
        return;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        // Undoes the system's reversed scrolling, so the sign means the same on each setup.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.Push(InputEvent::Pointer(T::Scroll, flip * e.wheel.preciseX, flip * e.wheel.preciseY));
        return;
    }
    case SDL_FINGERDOWN:
        input.m_SawTouch = true;
        if (input.m_HasTouchFinger) return;  // only the first finger drives the pointer
        input.m_HasTouchFinger = true;
        input.m_TouchFingerId = int64_t(e.tfinger.fingerId);
        input.Push(fingerAt(e.tfinger, T::PointerDown));
        return;
    case SDL_FINGERMOTION:
        if (input.m_HasTouchFinger && input.m_TouchFingerId == int64_t(e.tfinger.fingerId))
            input.Push(fingerAt(e.tfinger, T::PointerMove));
        return;
    case SDL_FINGERUP:
        if (!input.m_HasTouchFinger || input.m_TouchFingerId != int64_t(e.tfinger.fingerId)) return;
        // Another finger still on the screen does not take over; the pointer waits for the next
        // finger to come down.
        input.m_HasTouchFinger = false;
        input.Push(fingerAt(e.tfinger, T::PointerUp));
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat from a held key is no new press.
        if (e.key.repeat) return;
        const char* name = SDL_GetKeyName(e.key.keysym.sym);
        if (!name || !*name) return;
        input.Push(InputEvent::Key(e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, name));
        return;
    }
    case SDL_TEXTINPUT: input.Push(InputEvent::Typed(e.text.text)); return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.PushFocus(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.PushFocus(false);
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) input.SetScreenSize(e.window.data1, e.window.data2);
        return;
    case SDL_CONTROLLERDEVICEADDED: input.OpenController(); return;
    case SDL_CONTROLLERDEVICEREMOVED:
        // The removal is queued before OpenController can queue a new connection, so when another
        // controller takes over, the events end with the pad connected.
        if (isOurs(e.cdevice.which)) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(input.m_Controller));
            input.m_Controller = nullptr;
            input.Push(InputEvent::PadConnection(false));
            Log::Info("input: game controller removed");
            input.OpenController();
        }
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (!isOurs(e.cbutton.which)) return;
        const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
        if (!name || !*name) return;
        input.Push(InputEvent::PadButton(e.type == SDL_CONTROLLERBUTTONDOWN ? T::PadButtonDown : T::PadButtonUp, name));
        return;
    }
    case SDL_CONTROLLERAXISMOTION: {
        if (!isOurs(e.caxis.which)) return;
        // Only the left stick steers.
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
        auto* c = static_cast<SDL_GameController*>(input.m_Controller);
        // Reads both axes whichever one moved, so each event carries the complete stick position.
        // The raw range reaches -32768, slightly beyond -1 after the division, hence the clamp.
        float x = float(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f;
        float y = -float(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)) / 32767.0f;  // SDL's y grows down
        input.Push(InputEvent::PadStick(std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)));
        return;
    }
    default: return;
    }
}

}  // namespace engine
