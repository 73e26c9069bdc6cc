#include "AllocationCounter.h"

// Counts every heap allocation of this test executable.
#include "support/CountingAllocator.h"

namespace navtest {
std::uint64_t AllocationCount() { return static_cast<std::uint64_t>(counting::Allocations()); }
}  // namespace navtest
