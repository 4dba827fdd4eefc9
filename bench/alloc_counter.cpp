/*
 * Sends the replaced operators through one malloc and free pair, each side bumping its own relaxed
 * atomic counter, which the two readers at the end return.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_frees{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory here, so a zero-byte
    // request takes one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void Free(void* p) {
    // Deleting null is legal and matches no allocation, so it goes uncounted.
    if (p) g_frees.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }

namespace bench {

long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
long FreeCount() { return g_frees.load(std::memory_order_relaxed); }

} // namespace bench
