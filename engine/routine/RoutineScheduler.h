// Runs the routines of one world: resumes each waiting routine once its wait is over.
// Owned by the World, which calls Step after the frame's updates and StepFixed after each
// fixed step. Entries live in a slot array with generations, so a stale RoutineId is
// harmless; nothing is allocated per frame once the arrays have grown to the peak count.
#pragma once

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

#include <deque>
#include <vector>

namespace engine {

struct Time;

struct RoutineRecord {
    Routine::Handle root;                  // owned: destroyed when the entry ends
    std::coroutine_handle<> resumePoint;   // the innermost suspended coroutine
    HandleId host;                         // the hosting component
    uint32_t generation = 1;
    bool live = false;
    bool running = false;                  // inside its own resume
    bool stopRequested = false;
    WaitKind wait = WaitKind::Frame;
    uint64_t suspendFrame = 0;
    uint64_t suspendFixedStep = 0;
    double wakeTime = 0.0;
    InplaceFunction<bool()> condition;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes ownership of the routine and runs it up to its first wait.
    RoutineId Start(HandleId host, Routine routine);
    void Stop(RoutineId id);
    void StopAllOf(HandleId host);
    void StopAll();
    bool IsRunning(RoutineId id) const;
    int ActiveCount() const { return m_ActiveCount; }

    void Step();       // once per frame, after updates
    void StepFixed();  // after each fixed step

    // The entry being resumed right now (waits record themselves on it).
    static RoutineRecord* Current();

private:
    RoutineRecord* Find(RoutineId id);
    void Resume(uint32_t index);
    void End(uint32_t index);
    bool IsDue(const RoutineRecord& r, bool fixedPhase) const;

    const Time& m_Time;
    std::deque<RoutineRecord> m_Records;   // slot 0 unused; a deque so entries never move
    std::vector<uint32_t> m_Free;
    std::vector<uint32_t> m_Order;         // live slots in start order
    uint64_t m_FixedSteps = 0;
    int m_ActiveCount = 0;
};

}  // namespace engine
