// Counts the program's heap allocations, for benchmarks that report the allocations of a frame:
// replaces the global operator new. Include it from exactly one file of a benchmark program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace benchsupport {
inline std::atomic<long> g_allocations{0};
// Allocations made so far by the whole program.
inline long allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace benchsupport

// The replacements pair malloc with free; GCC cannot see that through the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  benchsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
