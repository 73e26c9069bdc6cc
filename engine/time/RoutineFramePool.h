#pragma once
// Recycles coroutine frames of timed routines by size class, so starting a
// routine in a steady game loop does not reach the heap. Main thread only.
#include <cstddef>

namespace engine {

class RoutineFramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
    // Frames made so far that came from the heap (for benchmarks and tests).
    static std::size_t heapAllocations();
};

}  // namespace engine
