// Counts the program's heap allocations and frees: linking alloc_counter.cpp replaces the global
// operator new and delete for the whole program.
#pragma once

namespace bench {

long AllocationCount();
long FreeCount();
inline long LiveAllocations() { return AllocationCount() - FreeCount(); }

} // namespace bench
