/*
 * Owns the SDL window and its OpenGL context, and turns SDL events into hooks, a close flag and a
 * remembered placement. Create must succeed before the other window methods are used, since they
 * work on the SDL handles it makes. A frame loop then calls PumpEvents, draws, calls Present and
 * takes its time step from LimitFrameRate. m_Windowed holds the last position and size outside
 * fullscreen, which is what the destructor saves for a window that closes while fullscreen.
 */
#include "engine/window/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace engine {

// Parses into a local and assigns it only after every check, so a failed load leaves this
// placement as it was. Only the first line counts, for example "100 80 1280 720 0". An empty file
// fails at the field check.
bool WindowPlacement::Load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line);
    WindowPlacement p;
    int fullscreenFlag = 0;
    if (!(fields >> p.x >> p.y >> p.width >> p.height >> fullscreenFlag)) {
        if (error) *error = path + ":1: expected \"x y width height fullscreen\", got \"" + line + "\"";
        return false;
    }
    // Sizes from 64 to 16384 are accepted, both ends included. The position is not checked here;
    // Create interprets negative values.
    if (p.width < 64 || p.height < 64 || p.width > 16384 || p.height > 16384) {
        if (error) *error = path + ":1: window size " + std::to_string(p.width) + "x" + std::to_string(p.height) + " is out of range";
        return false;
    }
    p.fullscreen = fullscreenFlag != 0;
    *this = p;
    return true;
}

// Writes the fields in the order Load reads them. A file that did not open and a failed write end
// in the same check below.
bool WindowPlacement::Save(const std::string& path, std::string* error) const {
    std::ofstream out(path, std::ios::trunc);
    if (out) out << x << ' ' << y << ' ' << width << ' ' << height << ' ' << (fullscreen ? 1 : 0) << '\n';
    if (!out) {
        if (error) *error = path + ": cannot be written";
        return false;
    }
    return true;
}

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// The placement is saved first because CurrentPlacement queries the live window. Then the context
// goes before the window it was made for, and the quit call balances the SDL_InitSubSystem in
// Create.
Window::~Window() {
    if (!m) return;
    if (!m_Options.settingsPath.empty() && !m_Options.hidden) {
        std::string error;
        if (!CurrentPlacement().Save(m_Options.settingsPath, &error)) Log::Warning("window: {}", error);
    }
    if (m->context) SDL_GL_DeleteContext(m->context);
    if (m->window) SDL_DestroyWindow(m->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError() +
                            " (no display? set SDL_VIDEODRIVER=offscreen or run under xvfb-run)";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window);
    w->m = std::make_unique<Impl>();
    w->m_Options = options;
#ifdef __EMSCRIPTEN__
    // In a browser: OpenGL ES 3.0, which is WebGL 2. The canvas follows the page (the window
    // is resizable), in device pixels (high DPI).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // SDL needs these attributes before the window is created, as they decide the pixel format and
    // the kind of context made later.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The renderer multisamples in its own target and copies the result here.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    const WindowPlacement& p = options.placement;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    // A negative coordinate centres the window on that axis alone: x -1 with y 40 is centred
    // across and placed 40 down.
    int x = p.x >= 0 ? p.x : int(SDL_WINDOWPOS_CENTERED), y = p.y >= 0 ? p.y : int(SDL_WINDOWPOS_CENTERED);
    w->m->window = SDL_CreateWindow(options.title.c_str(), x, y, p.width, p.height, flags);
    if (!w->m->window) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->m->context = SDL_GL_CreateContext(w->m->window);
    // The SDL message is copied before returning, because the return destroys w and its SDL calls
    // could replace the text.
    if (!w->m->context) {
        if (error) *error = std::string("cannot make an OpenGL context (3.3 core, or WebGL 2 in a browser): ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->m->window, w->m->context);
    // True only when vsync was asked for, the window is visible and SDL accepted the interval (0
    // means success). Otherwise the next line turns it off explicitly.
    w->m_Vsync = options.vsync && !options.hidden && SDL_GL_SetSwapInterval(1) == 0;
    if (!w->m_Vsync) SDL_GL_SetSwapInterval(0);
    // Stored before the fullscreen switch, so there is a windowed rectangle to go back to and
    // save.
    w->m_Windowed = p;
    if (p.fullscreen && !options.hidden) w->SetFullscreen(true);
    // Restarts the frame clock so the first time step leaves out the time spent creating the
    // window.
    w->m_LastFrame = Now();
    return w;
}

bool Window::PumpEvents(double waitSeconds) {
    SDL_Event e;
    bool first = true;
    while (true) {
        // Only the first fetch may block, for up to waitSeconds (0.25 waits 250 ms); the rest of
        // the queue is then drained without waiting.
        int got = first && waitSeconds > 0 ? SDL_WaitEventTimeout(&e, int(waitSeconds * 1000.0)) : SDL_PollEvent(&e);
        first = false;
        if (!got) break;
        if (m_Hooks.onEvent) m_Hooks.onEvent(&e);
        switch (e.type) {
        case SDL_QUIT: m_Close = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) m_Close = true;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                bool focus = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                if (focus != m_HasFocus) {
                    m_HasFocus = focus;
                    if (m_Hooks.onFocus) m_Hooks.onFocus(focus);
                }
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Sizes reported while fullscreen are ignored, or the screen size would replace
                // the remembered windowed one. The event carries window units, while the hook gets
                // drawable pixels, which can be larger on a high-DPI display.
                if (!IsFullscreen()) {
                    m_Windowed.width = e.window.data1;
                    m_Windowed.height = e.window.data2;
                }
                int dw, dh;
                DrawableSize(dw, dh);
                if (m_Hooks.onResize) m_Hooks.onResize(dw, dh);
            } else if (e.window.event == SDL_WINDOWEVENT_MOVED && !IsFullscreen()) {
                m_Windowed.x = e.window.data1;
                m_Windowed.y = e.window.data2;
            }
            break;
        case SDL_KEYDOWN:
            // Ignoring key repeat keeps a held F11 from flipping fullscreen back and forth.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) SetFullscreen(!IsFullscreen());
            else if (e.key.keysym.sym == SDLK_F3 && m_Hooks.onToggleInspector) m_Hooks.onToggleInspector();
            break;
        default: break;
        }
    }
    return !m_Close;
}

void Window::Present() { SDL_GL_SwapWindow(m->window); }

// Seconds since the first call, from a clock that never goes backwards.
double Window::Now() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sleeps out the rest of the frame and returns the time since the previous call. At 60 fps, a call
// 4 ms after the last one sleeps about 12.7 ms and returns about 0.0167. The clock is read again
// after sleeping because a sleep may overrun. A late frame is not made up for, and fps of 0 or
// less means no limit.
double Window::LimitFrameRate(double fps) {
    double now = Now();
    if (fps > 0) {
        double next = m_LastFrame + 1.0 / fps;
        if (now < next) {
            std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
            now = Now();
        }
    }
    double dt = now - m_LastFrame;
    m_LastFrame = now;
    return dt;
}

int Window::Width() const {
    int w, h;
    SDL_GetWindowSize(m->window, &w, &h);
    return w;
}

int Window::Height() const {
    int w, h;
    SDL_GetWindowSize(m->window, &w, &h);
    return h;
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(m->window, &width, &height); }

bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(m->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// The state is read from SDL's flags rather than kept here, so after a failed switch IsFullscreen
// still reports the real mode.
void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) return;
    if (SDL_SetWindowFullscreen(m->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("window: fullscreen switch failed: {}", SDL_GetError());
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(m->window, title.c_str()); }

// In fullscreen the rectangle is the remembered windowed one; otherwise it is asked from SDL.
WindowPlacement Window::CurrentPlacement() const {
    WindowPlacement p = m_Windowed;
    p.fullscreen = IsFullscreen();
    if (!p.fullscreen) {
        SDL_GetWindowPosition(m->window, &p.x, &p.y);
        SDL_GetWindowSize(m->window, &p.width, &p.height);
    }
    return p;
}

}  // namespace engine
