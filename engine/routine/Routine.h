// Waiting routines on C++20 coroutines. A routine is a function returning Routine that
// uses co_await on the waits below; it is started by a hosting component
// (Component::StartRoutine) and resumed by the world's RoutineScheduler after the
// frame's updates. It ends when it returns, when it is stopped, when its host is destroyed
// or when the host's object is deactivated.
//
//   Routine Blink(Renderer* r) {
//       while (true) { r->Toggle(); co_await WaitSeconds(0.5f); }
//   }
//
// Coroutine frames come from RoutineArena (free lists by size class), so starting and
// finishing routines in steady state allocates nothing. Write routines as member functions
// or free functions taking arguments by value: a capturing lambda used as a coroutine
// dangles once the lambda object is gone.
#pragma once

#include "engine/core/InplaceFunction.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace engine {

class RoutineScheduler;
struct RoutineRecord;

struct RoutineId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const RoutineId&) const = default;
};

// Size-class pool for coroutine frames; process-wide (the engine is single-threaded).
class RoutineArena {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* p, std::size_t size);
    static std::size_t BytesReserved();
};

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;        // the scheduler entry this coroutine runs under
        std::coroutine_handle<> continuation;   // the awaiting parent routine, if nested
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        static void* operator new(std::size_t size) { return RoutineArena::Allocate(size); }
        static void operator delete(void* p, std::size_t size) { RoutineArena::Release(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(other.m_Handle) { other.m_Handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return bool(m_Handle); }
    bool IsDone() const { return !m_Handle || m_Handle.done(); }

    // Awaiting a routine runs it as a nested step; the parent resumes when it returns.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent);
        void await_resume();
    };
    NestedAwaiter operator co_await() & { return {m_Handle}; }
    NestedAwaiter operator co_await() && { return {m_Handle}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : m_Handle(h) {}
    Handle Release() {
        Handle h = m_Handle;
        m_Handle = nullptr;
        return h;
    }
    Handle m_Handle;
};

enum class WaitKind : uint8_t { Frame, ScaledSeconds, RealSeconds, Until, While, FixedStep };

// Base of the built-in waits: records what the routine waits for on its scheduler entry.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    InplaceFunction<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
inline WaitAwaiter NextFrame() { return {WaitKind::Frame}; }
// Resumes in the first frame at which this many seconds of scaled time have passed
// (never in the current frame). Frozen while the time scale is 0.
inline WaitAwaiter WaitSeconds(float seconds) { return {WaitKind::ScaledSeconds, double(seconds)}; }
// Like WaitSeconds on the real-time clock, which ignores the time scale.
inline WaitAwaiter WaitRealSeconds(float seconds) { return {WaitKind::RealSeconds, double(seconds)}; }
// Resumes in the first later frame in which the condition holds (tested once per frame).
inline WaitAwaiter WaitUntil(InplaceFunction<bool()> condition) { return {WaitKind::Until, 0.0, std::move(condition)}; }
inline WaitAwaiter WaitWhile(InplaceFunction<bool()> condition) { return {WaitKind::While, 0.0, std::move(condition)}; }
// Resumes after the next fixed step.
inline WaitAwaiter WaitForFixedStep() { return {WaitKind::FixedStep}; }

}  // namespace engine
