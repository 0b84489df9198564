// Counts the program's heap allocations: global operator new is replaced in
// AllocationHook.cpp, which the game program, every benchmark program and the steady-frame
// tests link (the venom_allocation_hook library), so the developer overlay, the benchmarks
// and the tests read allocations per frame the same way. Read the count around the code
// under measurement.
//
// To find where an unwanted allocation comes from, set the trap around the code: the first
// eight allocations made while it is set record their call stacks, which
// AllocationTrapStack(i) then gives as text (one frame a line, innermost first, from the
// caller of operator new; names need the program linked with -rdynamic).
#pragma once

#include <cstdint>
#include <string>

namespace app {
uint64_t AllocationCount();

void SetAllocationTrap(bool on);  // setting it forgets the stacks recorded before
int AllocationTrapCount();        // stacks recorded since the trap was set
std::string AllocationTrapStack(int which, int frames = 14);
}  // namespace app
