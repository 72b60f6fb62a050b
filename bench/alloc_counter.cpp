/*
 * Replaces the global operator new and delete with versions built on malloc and free, adding to a
 * running total that is never reset, so callers subtract two readings.
 */
#include "alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {

// The benchmark program's one counter; the system under test has none.
std::size_t g_allocations = 0;

void* Allocate(std::size_t size) {
  ++g_allocations;
  // malloc(0) may return null, which would end in bad_alloc here, so a zero-byte request asks for
  // one byte.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

namespace racecore::bench {

std::size_t AllocationCount() { return g_allocations; }

}  // namespace racecore::bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
// The size goes unused because free needs only the pointer.
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
