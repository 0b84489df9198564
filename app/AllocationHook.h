// Counts the program's heap allocations (global operator new is replaced in
// AllocationHook.cpp), so the developer overlay can show allocations per frame.
#pragma once

#include <cstdint>

namespace app {
uint64_t AllocationCount();
}
