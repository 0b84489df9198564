// Counts the program's heap allocations: global operator new is replaced in
// AllocationHook.cpp, which the game program and every benchmark program link (the
// venom_allocation_hook library), so the developer overlay and the benchmarks read
// allocations per frame the same way. Read the count around the code under measurement.
#pragma once

#include <cstdint>

namespace app {
uint64_t AllocationCount();
}
