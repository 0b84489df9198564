/*
 * Runs coroutine routines from start to end, each in a reusable slot addressed by index and
 * generation. Start runs a routine up to its first wait, which leaves its kind and its duration or
 * condition on the record. Step and StepFixed walk m_Order, ask IsDue about each live record and
 * call Resume on those that are due. Step serves the frame, time and condition waits, StepFixed
 * only the fixed-step ones. Finished and stopped routines both go through End, which destroys the
 * coroutine.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
RoutineRecord* g_Current = nullptr;
// Waits are given in float seconds; this keeps 3 x 0.1 s from missing a 0.3 s wait.
constexpr double TimeTolerance = 1e-6;
}

RoutineRecord* RoutineScheduler::Current() { return g_Current; }

RoutineScheduler::RoutineScheduler(const Time& time) : m_Time(time) {
    // Slot 0 is never handed out, because index 0 in a RoutineId means no routine.
    m_Records.resize(1);
    m_Order.reserve(256);
    m_Free.reserve(256);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

// Takes over the coroutine's handle. An empty or finished routine gives the null id; one that
// finishes during its first run gives an id that Find no longer accepts.
RoutineId RoutineScheduler::Start(HandleId host, Routine routine) {
    if (!routine.IsValid() || routine.IsDone()) return {};
    if (m_Free.empty()) {
        // Out of slots: grow by half the slots there are (at least 16) in one go, so a host
        // count still growing towards its peak allocates in a few frames, not in many.
        const size_t first = m_Records.size(), batch = std::max<size_t>(16, first / 2);
        m_Records.resize(first + batch);
        m_Free.reserve(m_Records.size());
        m_Order.reserve(m_Records.size());
        // Pushed from high to low so the lowest slot is taken first: the first growth adds slots 1
        // to 16 and hands out 1.
        for (size_t i = first + batch; i-- > first;) m_Free.push_back(uint32_t(i));
    }
    const uint32_t index = m_Free.back();
    m_Free.pop_back();
    RoutineRecord& r = m_Records[index];
    r.root = routine.Release();
    // Waits reach the record through this pointer, so entries of m_Records must keep their address
    // while it grows.
    r.root.promise().record = &r;
    r.resumePoint = r.root;
    r.host = host;
    r.live = true;
    r.running = false;
    r.stopRequested = false;
    r.wait = WaitKind::Frame;
    m_Order.push_back(index);
    ++m_ActiveCount;
    // Built before Resume, which may end the routine and raise the generation.
    RoutineId id{index, r.generation};
    Resume(index);
    return id;
}

RoutineRecord* RoutineScheduler::Find(RoutineId id) {
    if (id.index == 0 || id.index >= m_Records.size()) return nullptr;
    RoutineRecord& r = m_Records[id.index];
    return r.live && r.generation == id.generation ? &r : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return const_cast<RoutineScheduler*>(this)->Find(id) != nullptr;
}

void RoutineScheduler::Stop(RoutineId id) {
    if (RoutineRecord* r = Find(id)) {
        if (r->running) r->stopRequested = true;  // ended once its resume returns
        else End(id.index);
    }
}

void RoutineScheduler::StopAllOf(HandleId host) {
    // The size is read again on each turn, so a matching routine started by a destructor during
    // the loop is stopped too.
    for (size_t i = 0; i < m_Order.size(); ++i) {
        uint32_t index = m_Order[i];
        RoutineRecord& r = m_Records[index];
        if (!r.live || !(r.host == host)) continue;
        if (r.running) r.stopRequested = true;
        else End(index);
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < m_Order.size(); ++i) {
        uint32_t index = m_Order[i];
        if (m_Records[index].live) {
            if (m_Records[index].running) m_Records[index].stopRequested = true;
            else End(index);
        }
    }
}

void RoutineScheduler::End(uint32_t index) {
    RoutineRecord& r = m_Records[index];
    if (!r.live) return;
    // The record is retired before the frame is destroyed: destructors in the frame may call the
    // scheduler, and a Stop with the old id must find nothing to end twice.
    r.live = false;
    ++r.generation;
    r.condition.Reset();
    Routine::Handle root = r.root;
    r.root = nullptr;
    r.resumePoint = nullptr;
    --m_ActiveCount;
    m_Free.push_back(index);
    // Destroying the root frame destroys the nested routines it holds.
    if (root) root.destroy();
}

void RoutineScheduler::Resume(uint32_t index) {
    RoutineRecord* r = &m_Records[index];
    // A routine may start another, which nests Resume; the outer one becomes current again
    // afterwards.
    RoutineRecord* previous = g_Current;
    g_Current = r;
    r->running = true;
    r->resumePoint.resume();
    g_Current = previous;
    r->running = false;
    if (r->root.done()) {
        if (r->root.promise().error) {
            try {
                std::rethrow_exception(r->root.promise().error);
            } catch (const std::exception& e) {
                Log::Error("Routine failed: {}", e.what());
            } catch (...) {
                Log::Error("Routine failed with an unknown error");
            }
        }
        End(index);
        return;
    }
    // A routine stopped while running gets here at its next wait, since a coroutine can only be
    // destroyed while suspended.
    if (r->stopRequested) {
        End(index);
        return;
    }
    r->suspendFrame = m_Time.frameCount;
    r->suspendFixedStep = m_FixedSteps;
    // The wait stored a duration; adding the clock makes it a deadline, so 0.5 s awaited at time
    // 2.0 wakes at 2.5.
    if (r->wait == WaitKind::ScaledSeconds) r->wakeTime += m_Time.time;
    else if (r->wait == WaitKind::RealSeconds) r->wakeTime += m_Time.realtimeSinceStartup;
}

bool RoutineScheduler::IsDue(const RoutineRecord& r, bool fixedPhase) const {
    if (fixedPhase) return r.wait == WaitKind::FixedStep && m_FixedSteps > r.suspendFixedStep;
    // Even a wait of 0 seconds or a condition that already holds takes until a later frame.
    if (r.wait == WaitKind::FixedStep || m_Time.frameCount <= r.suspendFrame) return false;
    switch (r.wait) {
        case WaitKind::Frame: return true;
        case WaitKind::ScaledSeconds: return m_Time.time + TimeTolerance >= r.wakeTime;
        case WaitKind::RealSeconds: return m_Time.realtimeSinceStartup + TimeTolerance >= r.wakeTime;
        case WaitKind::Until: return !r.condition || r.condition();
        case WaitKind::While: return !r.condition || !r.condition();
        case WaitKind::FixedStep: return false;
    }
    return false;
}

void RoutineScheduler::Step() {
    // Routines started during this pass are appended and first tested next frame.
    size_t count = m_Order.size();
    for (size_t i = 0; i < count; ++i) {
        uint32_t index = m_Order[i];
        RoutineRecord& r = m_Records[index];
        if (!r.live || r.running || r.suspendFrame == m_Time.frameCount) continue;
        if (IsDue(r, false)) Resume(index);
    }
    // Compact: keep live entries in start order.
    size_t out = 0;
    for (size_t i = 0; i < m_Order.size(); ++i) {
        uint32_t index = m_Order[i];
        if (m_Records[index].live) m_Order[out++] = index;
    }
    m_Order.resize(out);
}

void RoutineScheduler::StepFixed() {
    // Counted before the loop: a wait made at count 4 is due at 5, while a routine that waits
    // again during this pass records 5 and is left for the next step.
    ++m_FixedSteps;
    size_t count = m_Order.size();
    for (size_t i = 0; i < count; ++i) {
        uint32_t index = m_Order[i];
        RoutineRecord& r = m_Records[index];
        if (r.live && !r.running && IsDue(r, true)) Resume(index);
    }
}

}  // namespace engine
