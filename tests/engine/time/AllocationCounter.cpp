#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// These replace the global operators: free() is the right partner of the malloc() below, which
// GCC cannot see once the replacement is inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<std::uint64_t> allocations{0};
}

namespace timetest {
std::uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace timetest

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
