/*
 * Times each frame from one EndFrame to the next and passes the figures, with the renderer's and
 * the world's, to the inspector window. What AfterTick allocates is taken off the frame's count in
 * EndFrame. AfterTick runs before EndFrame, so the time and allocations shown are those of the
 * frame before.
 */
#include "app/DevInspector.h"

#include "app/AllocationHook.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/GameHost.h"
#include "game/GameInspectorPanes.h"

#include <algorithm>
#include <chrono>

namespace app {

namespace {

// Counts from the first call, so it is never negative and -1 in m_LastEnd can mean that no frame
// has ended yet.
double Now() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

engine::InspectorWindowOptions WindowOptions(const game::GameHost& host) {
    engine::InspectorWindowOptions o;
    o.fontPath = host.Options().contentDir + "/fonts/DejaVuSans.ttf";
    o.fontPixels = 16;
    return o;
}

}  // namespace

DevInspector::DevInspector(game::GameHost& host)
    : m_Host(host),
      m_Inspector(host.World(), engine::ComponentRegistry::Global(), &engine::Resources::Global()),
      m_Window(m_Inspector, WindowOptions(host)) {
    game::AddGameInspectorPanes(m_Inspector);
    m_Host.Render().AddDrawList(&m_Window.List());
}

// The renderer was given the address of a list inside m_Window, so it is withdrawn before the
// window goes; the host must outlive this object.
DevInspector::~DevInspector() { m_Host.Render().RemoveDrawList(&m_Window.List()); }

void DevInspector::Open(const std::string& selectPath) {
    m_Window.SetOpen(true);
    m_PendingSelect = selectPath;
}

void DevInspector::BeginFrame() {
    m_FrameStart = AllocationCount();
    m_OwnAllocations = 0;
}

void DevInspector::AfterTick(int width, int height) {
    if (!m_Window.IsOpen()) return;
    uint64_t before = AllocationCount();
    // Tried again on each open frame until the object exists.
    if (!m_PendingSelect.empty())
        if (engine::GameObject* object = m_Host.World().Find(m_PendingSelect)) {
            m_Inspector.Select(object);
            m_PendingSelect.clear();
        }
    engine::InspectorFigures f;
    f.frameMs = float(m_FrameSeconds * 1000.0);
    f.averageMs = float(m_Average * 1000.0);
    // Includes the unfinished window, so a spike shows at once.
    f.worstMs = float(std::max(m_Worst, m_WorstWindow) * 1000.0);
    f.render = m_Host.Render().Stats();
    f.allocations = m_LastAllocations;
    f.objects = m_Host.World().ObjectCount();
    f.gpu = m_Host.Render().GpuName();
    m_Inspector.SetFigures(f);
    m_Window.Frame(width, height, float(m_FrameSeconds));
    m_OwnAllocations += AllocationCount() - before;
}

void DevInspector::EndFrame() {
    m_LastAllocations = (long long)(AllocationCount() - m_FrameStart - m_OwnAllocations);
    double now = Now();
    if (m_LastEnd >= 0.0) {
        m_FrameSeconds = now - m_LastEnd;
        // Moves 5% of the way: from 20 ms, one 40 ms frame gives 21 ms.
        m_Average += (m_FrameSeconds - m_Average) * 0.05;
        m_WorstWindow = std::max(m_WorstWindow, m_FrameSeconds);
        if (now - m_WindowStart >= 1.0) {
            m_Worst = m_WorstWindow;
            m_WorstWindow = 0.0;
            m_WindowStart = now;
        }
    }
    m_LastEnd = now;
}

}  // namespace app
