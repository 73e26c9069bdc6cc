#pragma once
// Replaces the global allocator of one executable (a benchmark or a test) with one that counts calls,
// so it can report the heap allocations of a steady frame (which must be zero).
// Include from exactly one .cpp of the executable.
#include <atomic>
#include <cstdlib>
#include <new>

// free() is the right partner of the malloc() below, which GCC cannot see once the
// replacement is inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace counting {
inline std::atomic<long long> g_allocations{0};

inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

inline void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace counting

void* operator new(std::size_t size) { return counting::Allocate(size); }
void* operator new[](std::size_t size) { return counting::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return counting::AllocateAligned(size, a); }
// The standard library also allocates through the no-throw forms.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    counting::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new[](std::size_t size, std::align_val_t a) { return counting::AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
