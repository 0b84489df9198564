#include "engine/routine/Routine.h"

#include "engine/routine/RoutineScheduler.h"

#include <cassert>
#include <new>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t ClassCount = 8;  // 128, 256, ... 16384 bytes
constexpr std::size_t SmallestClass = 128;

struct ArenaState {
    std::vector<void*> freeLists[ClassCount];
    std::size_t made[ClassCount] = {};  // frames made per class
    std::size_t reserved = 0;
    // Pooled frames go back to the heap at exit, so leak checkers see a clean process.
    ~ArenaState() {
        for (auto& list : freeLists)
            for (void* p : list) ::operator delete(p);
    }
};

ArenaState& Arena() {
    static ArenaState state;
    return state;
}

// Picks the smallest class that fits: 300 bytes skips 128 and 256 and gets class 2, 512 bytes.
// Returns -1 above 16384.
int ClassOf(std::size_t size) {
    std::size_t c = SmallestClass;
    for (int i = 0; i < int(ClassCount); ++i, c <<= 1)
        if (size <= c) return i;
    return -1;
}

}  // namespace

void* RoutineArena::Allocate(std::size_t size) {
    int c = ClassOf(size);
    if (c < 0) return ::operator new(size);
    auto& list = Arena().freeLists[c];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    // The class is out of frames: it grows by half the frames it has made so far (at least
    // four) in one go, so a pool still growing towards its peak does so in a few steps.
    ArenaState& arena = Arena();
    const std::size_t bytes = SmallestClass << c;
    const std::size_t made = arena.made[c];
    const std::size_t batch = made / 2 > 4 ? made / 2 : 4;
    list.reserve(made + batch);  // every frame of the class fits when all come back
    for (std::size_t i = 1; i < batch; ++i) list.push_back(::operator new(bytes));
    arena.made[c] += batch;
    arena.reserved += bytes * batch;
    return ::operator new(bytes);
}

void RoutineArena::Release(void* p, std::size_t size) {
    int c = ClassOf(size);
    if (c < 0) {
        ::operator delete(p);
        return;
    }
    Arena().freeLists[c].push_back(p);  // never grows: it has room for every frame of its class
}

std::size_t RoutineArena::BytesReserved() { return Arena().reserved; }

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // Returning the handle resumes the parent directly, without growing the stack. An outermost
    // routine has no parent, so the no-op handle gives control back to whoever resumed it.
    auto next = h.promise().continuation;
    return next ? next : std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_Handle) m_Handle.destroy();
        m_Handle = other.m_Handle;
        other.m_Handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle) m_Handle.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    child.promise().record = parent.promise().record;
    child.promise().continuation = parent;
    return child;
}

void Routine::NestedAwaiter::await_resume() {
    // An error stored in the child surfaces here, in the parent, at its co_await.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineRecord* record = h.promise().record;
    assert(record && "a routine waited without being started by a component");
    if (!record) return;
    // This is the innermost routine, so the scheduler can resume it directly instead of going
    // through its parents.
    record->resumePoint = h;
    record->wait = kind;
    record->condition = std::move(condition);
    record->wakeTime = seconds;  // made absolute by the scheduler after the resume returns
}

}  // namespace engine
