#pragma once
// Counts the heap allocations of the benchmark program: every operator new
// of the process goes through the counter.

#include <cstddef>

namespace racecore::bench {

// Allocations made so far.
std::size_t AllocationCount();

}  // namespace racecore::bench
