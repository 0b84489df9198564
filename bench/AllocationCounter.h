// Counts heap allocations in a benchmark program (global operator new is replaced in
// AllocationCounter.cpp). Read the count around the code under measurement.
#pragma once

#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}
