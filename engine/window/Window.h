// The application window: an SDL2 window with an OpenGL 3.3 core context (the renderer's
// target), its events, and its placement remembered between runs in a small settings file.
// Handles only window matters itself: close, resize, focus, F11 fullscreen, F3 (reported
// for the developer inspector). Every raw event is also passed to the event hook, so the
// input module can read pointer and keyboard events without this module knowing it.
// Not used in headless runs: nothing here is touched without a display.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowPlacement {
    int x = -1, y = -1;  // -1: centred
    int width = 540, height = 960;
    bool fullscreen = false;

    // "x y width height fullscreen" on one line. Returns false (and sets error naming the
    // file) when the file is unreadable or malformed; placement is then unchanged.
    bool Load(const std::string& path, std::string* error);
    bool Save(const std::string& path, std::string* error) const;
};

struct WindowOptions {
    std::string title = "venom";
    WindowPlacement placement;
    bool hidden = false;    // off-screen rendering (screenshots): never shown
    bool vsync = true;
    std::string settingsPath;  // where the placement is saved on close; "" for nowhere
};

struct WindowHooks {
    std::function<void(const void* sdlEvent)> onEvent;  // every event, before the window's own handling
    std::function<void(bool hasFocus)> onFocus;
    std::function<void(int drawableWidth, int drawableHeight)> onResize;
    std::function<void()> onToggleInspector;  // F3
};

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its GL context current. nullptr and error on failure
    // (no display, no GL 3.3).
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);

    // Handles pending events; returns false once the window was asked to close. When
    // waitSeconds > 0 it blocks up to that long for the first event (used while paused).
    bool PumpEvents(double waitSeconds = 0.0);
    void SetHooks(WindowHooks hooks) { m_Hooks = std::move(hooks); }
    void Present();  // swaps buffers

    // Sleeps so that frames are at least 1 / fps apart (on top of vsync, which may be off or
    // ignored by the driver). Returns the seconds since the previous call.
    double LimitFrameRate(double fps);
    static double Now();  // seconds, monotonic

    int Width() const;   // in screen coordinates
    int Height() const;
    void DrawableSize(int& width, int& height) const;  // in pixels (larger on high-DPI screens)
    bool HasFocus() const { return m_HasFocus; }
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    void SetTitle(const std::string& title);
    bool IsVsync() const { return m_Vsync; }
    WindowPlacement CurrentPlacement() const;
    bool IsCloseRequested() const { return m_Close; }

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> m;
    WindowHooks m_Hooks;
    WindowOptions m_Options;
    WindowPlacement m_Windowed;  // last placement while not fullscreen
    bool m_HasFocus = true;
    bool m_Vsync = false;
    bool m_Close = false;
    double m_LastFrame = 0.0;
};

}  // namespace engine
