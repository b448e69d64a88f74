#pragma once
// Counts heap allocations for the benchmarks that report "allocs/…": linking AllocationCounter.cpp
// into a benchmark program replaces its global operator new with a counting one.

namespace bench {

// Allocations made through operator new so far in this program.
long long AllocationCount();

}  // namespace bench
