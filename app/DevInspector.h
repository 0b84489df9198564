// The developer inspector as the venom program runs it (--dev, F3): the engine's inspector
// over the host's world and registry, the game's panes, and the frame figures measured here
// (wall time per frame, and the heap allocations of the whole frame: events, the frame cap,
// the world's tick, the renderer and the present, less the inspector's own drawing).
//
// Per frame: BeginFrame() first, AfterTick() once the world has ticked (the window shows in
// the next rendered frame), EndFrame() after the present. Closed, it only keeps the counts.
#pragma once

#include "engine/inspector/InspectorWindow.h"

#include <cstdint>
#include <string>

namespace game {
class GameHost;
}

namespace app {

class DevInspector {
public:
    explicit DevInspector(game::GameHost& host);
    ~DevInspector();
    DevInspector(const DevInspector&) = delete;
    DevInspector& operator=(const DevInspector&) = delete;

    void Toggle() { m_Window.Toggle(); }
    bool IsOpen() const { return m_Window.IsOpen(); }
    // Opens it and selects the object at path (from a root) once that exists; "" selects none.
    void Open(const std::string& selectPath);
    // True when the inspector keeps the SDL event (the game should not see it).
    bool OnEvent(const void* sdlEvent) { return m_Window.ProcessSdlEvent(sdlEvent); }

    void BeginFrame();
    void AfterTick(int width, int height);
    void EndFrame();

private:
    game::GameHost& m_Host;
    engine::Inspector m_Inspector;
    engine::InspectorWindow m_Window;
    std::string m_PendingSelect;
    uint64_t m_FrameStart = 0;    // allocation count when the frame began
    uint64_t m_OwnAllocations = 0;  // of the inspector's own work in this frame
    long long m_LastAllocations = -1;
    double m_LastEnd = -1.0;      // seconds, steady clock, at the end of the last frame
    double m_FrameSeconds = 1.0 / 60.0;
    double m_Average = 1.0 / 60.0;
    double m_Worst = 0.0, m_WorstWindow = 0.0, m_WindowStart = 0.0;
};

}  // namespace app
