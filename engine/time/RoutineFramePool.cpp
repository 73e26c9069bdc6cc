/*
 * Free pushes blocks onto a per-size-class list and Allocate pops them, turning to the heap when
 * that list is empty or the size is not pooled.
 */
#include "engine/time/RoutineFramePool.h"

#include <new>

namespace engine {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled

struct FreeFrame {
    FreeFrame* next;
};

// Heads live for the whole process; pooled frames stay reachable from here.
FreeFrame* g_free[kClasses] = {};
std::size_t g_heapAllocations = 0;

// Rounds up to a zero-based class: 64 gives 0, 65 gives 1, 4096 gives 63.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ++g_heapAllocations;
        return ::operator new(size);
    }
    if (FreeFrame* f = g_free[c]) {
        g_free[c] = f->next;
        return f;
    }
    ++g_heapAllocations;
    // Allocates the full class size, so the block fits any later request of its class.
    return ::operator new((c + 1) * kGranule);
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    // Must be the size given to Allocate, or the block joins the wrong list.
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = g_free[c];
    g_free[c] = f;
}

std::size_t RoutineFramePool::heapAllocations() { return g_heapAllocations; }

}  // namespace engine
