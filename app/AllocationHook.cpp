/*
 * Replaces the global operator new and delete with versions built on malloc, aligned_alloc and
 * free that count each request. The forms of new reach Count() directly or through the two
 * Allocate helpers; while the trap is set, Count() also stores the raw call stack in static
 * arrays. AllocationTrapStack() turns a stored stack into text only on request. It builds strings,
 * which can allocate through these same operators, so turn the trap off before reading.
 */
#include "app/AllocationHook.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_Allocations{0};

// The trap: armed by SetAllocationTrap(true); the first TrapStacks allocations after that
// record their call stacks.
constexpr int TrapStacks = 8;
constexpr int TrapFrames = 48;
std::atomic<bool> g_TrapArmed{false};
// Held while a stack is being recorded. An allocation made meanwhile, even by backtrace() itself,
// is counted but not recorded, so recording cannot recurse.
std::atomic<bool> g_TrapBusy{false};
void* g_TrapStack[TrapStacks][TrapFrames];
int g_TrapDepth[TrapStacks];
int g_TrapCount = 0;

void Count() {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_TrapArmed.load(std::memory_order_relaxed) && !g_TrapBusy.exchange(true)) {
        g_TrapDepth[g_TrapCount] = backtrace(g_TrapStack[g_TrapCount], TrapFrames);
        if (++g_TrapCount == TrapStacks) g_TrapArmed = false;
        g_TrapBusy = false;
    }
}

void* Allocate(std::size_t size) {
    Count();
    // malloc(0) may return null, which would look like a failure here and throw, so zero bytes
    // becomes one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    std::size_t a = std::size_t(align);
    // Rounds up to a multiple of the alignment for aligned_alloc: 100 bytes at 64 gives 163 / 64 *
    // 64 = 128. Size 0 stays 0, and one whole alignment unit is requested instead.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace app {
uint64_t AllocationCount() { return g_Allocations.load(std::memory_order_relaxed); }

void SetAllocationTrap(bool on) {
    if (on) {
        void* warm[2];
        backtrace(warm, 2);  // its first call loads the unwinder, which allocates
        // Reset only when arming, so the stacks stay readable after the trap is turned off.
        g_TrapCount = 0;
    }
    g_TrapArmed = on;
}

int AllocationTrapCount() { return g_TrapCount; }

std::string AllocationTrapStack(int which, int frames) {
    std::string text;
    if (which < 0 || which >= g_TrapCount) return text;
    const int depth = g_TrapDepth[which];
    // The result is one malloc'd block holding the pointers and their text, hence the single free
    // at the end.
    char** lines = backtrace_symbols(g_TrapStack[which], depth);
    if (!lines) return text;
    for (int i = 1; i < depth && i <= frames; ++i) {  // from the caller of operator new
        // "program(mangled+0x12) [0x...]": the name demangled where it can be, with the offset.
        std::string line = lines[i];
        const size_t open = line.find('('), plus = line.find('+', open);
        // The last test skips an empty name, as in "prog(+0x12)".
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            int status = 0;
            const std::string mangled = line.substr(open + 1, plus - open - 1);
            // Null for a name that is not a mangled C++ one, such as a C function; the line then
            // stays as it was.
            if (char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status)) {
                const size_t close = line.find(')', plus);
                // "prog(_Z3foov+0x12) [0x1]" becomes "foo()+0x12".
                line = name + line.substr(plus, close == std::string::npos ? std::string::npos : close - plus);
                std::free(name);
            }
        }
        text += "  " + line + "\n";
    }
    std::free(lines);
    return text;
}
}  // namespace app

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Reports failure by returning null, since it may not throw.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// free() also takes memory from aligned_alloc, so the alignment is not needed here.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
